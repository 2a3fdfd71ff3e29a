// The requests that the HTTP threads of `simhost serve` hand to its panel
// thread: clicks, pause and resume, the time scale, restart and loading a
// plan. The panel thread takes them between frames, so
// the gauges only ever run on it. The queue is bounded: a request that
// finds it full is refused (the client is told to try again) rather than
// letting many clients grow it without limit. State: the queue, behind a
// lock, and a condition the panel thread waits on until its next frame.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Request {
    enum Kind { Click, Pause, Resume, Scale, Restart, LoadPlan } kind;
    explicit Request(Kind k) : kind(k) {}
    int gauge = 0;         // Click: a ServeGauge (0 the FMC, 1 the guidance panel, 2 the display)
    int x = 0, y = 0;      // Click: the gauge pixel
    double scale = 0.0;    // Scale
    std::string plan;      // LoadPlan: a name listed in the plan folder, or the name of an upload
    std::string text;      // LoadPlan: an uploaded plan, imported, to be written into the plan folder first
};

class Mailbox {
public:
    static constexpr size_t Capacity = 256;

    // Queues a request and wakes the panel thread. False when the queue is full.
    bool Post(Request request);
    // Waits until a request arrives, `until` passes or Wake is called, then
    // returns the queued requests, oldest first.
    std::vector<Request> Wait(std::chrono::steady_clock::time_point until);
    // Ends a wait at once (the server is stopping).
    void Wake();

private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<Request> queue_;
    bool woken_ = false;
};
