// The key events that the gauges send, in the order the host received them,
// with the thread each came from (0 for the panel thread, then 1, 2, ... for
// other threads in the order they first sent one). Any thread may record.
// State: the log and the thread numbering, behind a lock.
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

private:
    mutable std::mutex lock_;
    std::thread::id panel_;
    std::vector<std::thread::id> others_;
    std::vector<KeyEvent> log_;
};
