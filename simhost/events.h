// The key events that the gauges send, in the order the host received them,
// with the thread each came from (0 for the panel thread, then 1, 2, ... for
// other threads in the order they first sent one). Any thread may record.
// While the flight model is on, every event is also queued for it, to be
// applied on the panel thread. State: the log, the model's queue and the
// thread numbering, behind a lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct KeyEvent {
    uint32_t event;
    uint32_t value;
    int thread;
};

class EventLog {
public:
    // The calling thread becomes the panel thread (thread 0).
    void SetPanelThread();
    bool OnPanelThread() const;
    // Records an event and returns the number of the thread it came from.
    int Record(uint32_t event, uint32_t value);
    // The events since the last call, oldest first; the log is then empty.
    std::vector<KeyEvent> Drain();
    // Queues a copy of every event recorded from now on for the flight
    // model, or stops queueing and drops the queue.
    void QueueForModel(bool on);
    // The queued events, oldest first; the queue is then empty.
    std::vector<KeyEvent> TakeQueued();

private:
    mutable std::mutex lock_;
    std::thread::id panel_;
    std::vector<std::thread::id> others_;
    std::vector<KeyEvent> log_;
    bool queueOn_ = false;
    std::vector<KeyEvent> queue_;
};
