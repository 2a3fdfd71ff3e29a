// The painter thread: the latest scene of each gauge drawn and encoded in
// turn. State: the Painter's, behind its lock; the versions are the
// thread's own.
#include "serve/painter.h"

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
    int last = 1;
    for (;;) {
        Job job;
        int gauge = -1;
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [this] { return stop_ || jobs_[0].pending || jobs_[1].pending; });
            if (stop_)
                return;
            // In turn, so that a gauge that changes all the time never
            // holds back the other's pictures.
            gauge = jobs_[1 - last].pending ? 1 - last : last;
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
