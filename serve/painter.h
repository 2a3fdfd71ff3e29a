// The painter of `simhost serve`: a thread of its own that draws a gauge's
// scene and encodes it as PNG, so that drawing and compressing pictures
// never lengthens the panel thread's frames. The panel thread hands it a
// scene with the bitmaps that scene needs, already decoded (the painter
// never touches a gauge library, which a restart may unload); a newer scene
// of the same gauge replaces one not yet drawn. Finished pictures go on the
// board with a version that counts the gauge's pictures. State: the
// pending scene of each gauge and the thread, behind one lock.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "serve/board.h"
#include "simhost/dib.h"
#include "simhost/render.h"

using DecodedBitmaps = std::map<uint32_t, Bitmap>; // resource id to bitmap; an empty one: none

class Painter {
public:
    explicit Painter(Board &board);
    ~Painter();

    void Submit(int gauge, Scene scene, std::shared_ptr<const DecodedBitmaps> bitmaps, int scale);

private:
    struct Job {
        bool pending = false;
        Scene scene;
        std::shared_ptr<const DecodedBitmaps> bitmaps;
        int scale = 1;
    };
    void Work();

    Board &board_;
    std::mutex lock_;
    std::condition_variable wake_;
    Job jobs_[Board::GaugeCount];
    uint64_t versions_[Board::GaugeCount] = {};
    bool stop_ = false;
    std::thread thread_;
};
