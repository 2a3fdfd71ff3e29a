// The key event log. State: the events, the flight model's queue and the
// thread numbering (locked).
#include "simhost/events.h"

#include <algorithm>

void EventLog::SetPanelThread()
{
    std::lock_guard<std::mutex> hold(lock_);
    panel_ = std::this_thread::get_id();
}

bool EventLog::OnPanelThread() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return panel_ == std::this_thread::get_id();
}

int EventLog::Record(uint32_t event, uint32_t value)
{
    std::lock_guard<std::mutex> hold(lock_);
    std::thread::id self = std::this_thread::get_id();
    int thread = 0;
    if (self != panel_) {
        auto it = std::find(others_.begin(), others_.end(), self);
        if (it == others_.end())
            it = others_.insert(others_.end(), self);
        thread = (int)(it - others_.begin()) + 1;
    }
    log_.push_back({event, value, thread});
    if (queueOn_)
        queue_.push_back({event, value, thread});
    return thread;
}

std::vector<KeyEvent> EventLog::Drain()
{
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<KeyEvent> out;
    out.swap(log_);
    return out;
}

void EventLog::QueueForModel(bool on)
{
    std::lock_guard<std::mutex> hold(lock_);
    queueOn_ = on;
    if (!on)
        queue_.clear();
}

std::vector<KeyEvent> EventLog::TakeQueued()
{
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<KeyEvent> out;
    out.swap(queue_);
    return out;
}
