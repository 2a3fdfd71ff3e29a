// The painter thread: the latest scene of each gauge drawn and encoded in
// turn. State: the Painter's, behind its lock; the versions are the
// thread's own.
#include "serve/painter.h"

#include <algorithm>
#include <iterator>

Painter::Painter(Board &board) : board_(board), thread_([this] { Work(); }) {}

Painter::~Painter()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Painter::Submit(int gauge, Scene scene, std::shared_ptr<const DecodedBitmaps> bitmaps, int scale)
{
    if (gauge < 0 || gauge >= Board::GaugeCount)
        return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        Job &job = jobs_[gauge];
        job.pending = true;
        job.scene = std::move(scene);
        job.bitmaps = std::move(bitmaps);
        job.scale = scale;
    }
    wake_.notify_one();
}

void Painter::Work()
{
    int last = Board::GaugeCount - 1;
    for (;;) {
        Job job;
        int gauge = -1;
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [this] {
                return stop_ || std::any_of(std::begin(jobs_), std::end(jobs_), [](const Job &j) { return j.pending; });
            });
            if (stop_)
                return;
            // In turn, so that a gauge that changes all the time never
            // holds back the others' pictures.
            for (int step = 1; step <= Board::GaugeCount && gauge < 0; ++step)
                if (jobs_[(last + step) % Board::GaugeCount].pending)
                    gauge = (last + step) % Board::GaugeCount;
            last = gauge;
            job = std::move(jobs_[gauge]);
            jobs_[gauge] = Job();
        }
        const DecodedBitmaps &bitmaps = *job.bitmaps;
        BitmapSource source = [&bitmaps](uint32_t id) -> const Bitmap * {
            auto it = bitmaps.find(id);
            return it != bitmaps.end() && it->second.width > 0 ? &it->second : nullptr;
        };
        std::string png = EncodePng(RenderScene(job.scene, source, job.scale));
        board_.SetPicture(gauge, std::move(png), ++versions_[gauge]);
    }
}
