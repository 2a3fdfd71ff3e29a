// simhost's simulated clock and its threads (simulated_clock.h), and the
// table of it that the gauge libraries find under "GaugeHostClock".
//
// Hand-over: every thread of the clock (a Runner) waits on its own condition
// until it is the running one. A thread that pauses says how it will be
// woken (a deadline in the due list, an event's waiter, a thread's joiner)
// and passes the turn to the first entry of the due list, whose deadline
// becomes the clock's time. The due list is ordered by deadline, then by
// the order the entries were made, so that a run is the same every time.
// State: one Clock record behind its lock; each thread knows its own Runner.
#include "simhost/simulated_clock.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#define CLOCK_EXPORT extern "C" __declspec(dllexport)
#else
#include <dlfcn.h>
#define CLOCK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#include "platform/host_clock.h"
#include "simhost/output.h"

namespace {

struct Runner {
    std::condition_variable turn;
    bool ended = false;
    bool queued = false;        // has an entry in the due list
    std::tuple<double, uint64_t, Runner *> entry;
    Runner *joiner = nullptr;   // the thread waiting for this one to end
    std::thread thread;         // a gauge thread's own; empty for the panel thread
};

struct Event {
    bool raised = false;
    Runner *waiter = nullptr;
};

struct Clock {
    std::mutex lock;
    std::atomic<bool> on{false};
    double now = 0.0;
    uint64_t made = 0; // entries made so far: the order among equal deadlines
    Runner *running = nullptr;
    Runner panel;
    std::set<std::tuple<double, uint64_t, Runner *>> due;
    std::map<intptr_t, Event> events;
    intptr_t nextEvent = 1;
};

// Never destroyed: a gauge thread may still wait on it as the process ends.
Clock &TheClock()
{
    static Clock *clock = new Clock;
    return *clock;
}

thread_local Runner *Self = nullptr;

Runner *self_or_fault()
{
    if (Self == nullptr)
        HostFault("a thread that the simulated clock did not start used it");
    return Self;
}

void make_due(Clock &c, Runner *r, double deadline)
{
    r->entry = {std::max(deadline, c.now), c.made++, r};
    c.due.insert(r->entry);
    r->queued = true;
}

void drop_due(Clock &c, Runner *r)
{
    if (r->queued)
        c.due.erase(r->entry);
    r->queued = false;
}

// Passes the turn to the first thread due, moving the clock to its
// deadline; `self` then waits for its own turn unless it has ended. With
// nothing due, every thread waits without end: the run can never go on.
void pass_on(Clock &c, std::unique_lock<std::mutex> &held, Runner *self, bool wait)
{
    if (c.due.empty())
        HostFault("every thread of the simulated clock waits, and none until a time");
    Runner *next = std::get<2>(*c.due.begin());
    c.now = std::max(c.now, std::get<0>(*c.due.begin()));
    c.due.erase(c.due.begin());
    next->queued = false;
    c.running = next;
    if (next == self)
        return;
    next->turn.notify_one();
    if (wait)
        self->turn.wait(held, [&] { return c.running == self; });
}

// ---- The table the gauges use ----------------------------------------------

double clock_now()
{
    Clock &c = TheClock();
    std::lock_guard<std::mutex> held(c.lock);
    return c.now;
}

void clock_sleep_until(double deadline)
{
    Clock &c = TheClock();
    std::unique_lock<std::mutex> held(c.lock);
    Runner *self = self_or_fault();
    make_due(c, self, deadline);
    pass_on(c, held, self, true);
}

intptr_t clock_start_thread(int (*routine)(void *), void *argument)
{
    Clock &c = TheClock();
    std::unique_lock<std::mutex> held(c.lock);
    self_or_fault();
    Runner *r = new Runner;
    try {
        r->thread = std::thread([r, routine, argument] {
            Clock &c = TheClock();
            Self = r;
            {
                std::unique_lock<std::mutex> held(c.lock);
                r->turn.wait(held, [&] { return c.running == r; });
            }
            routine(argument);
            std::unique_lock<std::mutex> held(c.lock);
            r->ended = true;
            if (r->joiner != nullptr)
                make_due(c, r->joiner, c.now);
            pass_on(c, held, r, false);
        });
    } catch (const std::system_error &) {
        delete r;
        return 0;
    }
    make_due(c, r, c.now);
    return (intptr_t)r;
}

void clock_join_thread(intptr_t thread)
{
    Runner *r = (Runner *)thread;
    Clock &c = TheClock();
    {
        std::unique_lock<std::mutex> held(c.lock);
        Runner *self = self_or_fault();
        if (!r->ended) {
            r->joiner = self;
            pass_on(c, held, self, true);
        }
    }
    r->thread.join(); // it has ended its turn; only its system thread is left
    delete r;
}

intptr_t clock_create_event()
{
    Clock &c = TheClock();
    std::lock_guard<std::mutex> held(c.lock);
    intptr_t id = c.nextEvent++;
    c.events[id] = Event{};
    return id;
}

void clock_destroy_event(intptr_t event)
{
    Clock &c = TheClock();
    std::lock_guard<std::mutex> held(c.lock);
    c.events.erase(event);
}

void clock_raise_event(intptr_t event)
{
    Clock &c = TheClock();
    std::lock_guard<std::mutex> held(c.lock);
    auto found = c.events.find(event);
    if (found == c.events.end())
        return;
    Event &e = found->second;
    if (e.waiter == nullptr) {
        e.raised = true;
        return;
    }
    // The waiter runs next at this instant, after those already due now.
    Runner *waiter = e.waiter;
    e.waiter = nullptr;
    drop_due(c, waiter);
    make_due(c, waiter, c.now);
}

int clock_wait_event(intptr_t event, double deadline)
{
    Clock &c = TheClock();
    std::unique_lock<std::mutex> held(c.lock);
    Runner *self = self_or_fault();
    auto found = c.events.find(event);
    if (found == c.events.end())
        HostFault("a gauge thread waited on an event that does not exist");
    if (found->second.raised) {
        found->second.raised = false;
        return 1;
    }
    found->second.waiter = self;
    if (deadline >= 0.0)
        make_due(c, self, deadline);
    pass_on(c, held, self, true);
    // Still the waiter: the deadline came first.
    Event &e = c.events[event];
    if (e.waiter == self) {
        e.waiter = nullptr;
        return 0;
    }
    return 1;
}

const PlatformHostClock Table = {
    sizeof(PlatformHostClock), clock_now,         clock_sleep_until,   clock_start_thread,
    clock_join_thread,         clock_create_event, clock_destroy_event, clock_raise_event,
    clock_wait_event,
};

} // namespace

CLOCK_EXPORT const PlatformHostClock *GaugeHostClock(void)
{
    return TheClock().on.load() ? &Table : nullptr;
}

bool SimulatedClockOn() { return TheClock().on.load(); }

bool StartSimulatedClock(const char **why)
{
    // The libraries look the clock up by name in this program: a program
    // that does not export it (a test linking the host) cannot lend it.
#if defined(_WIN32)
    void *found = (void *)GetProcAddress(GetModuleHandleA(nullptr), PLATFORM_HOST_CLOCK_EXPORT);
#else
    void *found = dlsym(RTLD_DEFAULT, PLATFORM_HOST_CLOCK_EXPORT);
#endif
    if (found == nullptr) {
        *why = "this program does not export the simulated clock";
        return false;
    }
    Clock &c = TheClock();
    std::lock_guard<std::mutex> held(c.lock);
    Self = &c.panel;
    c.running = &c.panel;
    c.on.store(true);
    return true;
}

double SimulatedClockNow() { return clock_now(); }

void AdvanceSimulatedClock(double ms) { clock_sleep_until(ms); }
