// The bounded request queue between the HTTP threads and the panel thread.
// State: the Mailbox's own, behind its lock.
#include "serve/mailbox.h"

bool Mailbox::Post(Request request)
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (queue_.size() >= Capacity)
            return false;
        queue_.push_back(std::move(request));
    }
    arrived_.notify_one();
    return true;
}

std::vector<Request> Mailbox::Wait(std::chrono::steady_clock::time_point until)
{
    std::unique_lock<std::mutex> hold(lock_);
    arrived_.wait_until(hold, until, [this] { return !queue_.empty() || woken_; });
    woken_ = false;
    std::vector<Request> taken(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
    return taken;
}

void Mailbox::Wake()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        woken_ = true;
    }
    arrived_.notify_one();
}
