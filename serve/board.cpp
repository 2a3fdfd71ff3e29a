// The items the panel thread publishes for the HTTP threads. State: the
// Board's own, behind its lock.
#include "serve/board.h"

void Board::SetState(std::string json)
{
    Text item = std::make_shared<const std::string>(std::move(json));
    std::lock_guard<std::mutex> hold(lock_);
    state_.swap(item);
}

void Board::SetGauges(std::string json)
{
    Text item = std::make_shared<const std::string>(std::move(json));
    std::lock_guard<std::mutex> hold(lock_);
    gauges_.swap(item);
}

void Board::SetPlan(std::string json)
{
    Text item = std::make_shared<const std::string>(std::move(json));
    std::lock_guard<std::mutex> hold(lock_);
    plan_.swap(item);
}

void Board::SetPicture(int gauge, std::string png, uint64_t version)
{
    if (gauge < 0 || gauge >= GaugeCount)
        return;
    auto item = std::make_shared<BoardPicture>();
    item->png = std::move(png);
    item->version = version;
    std::shared_ptr<const BoardPicture> done = std::move(item);
    std::lock_guard<std::mutex> hold(lock_);
    pictures_[gauge].swap(done);
}

void Board::StartTrack(uint64_t flight)
{
    std::lock_guard<std::mutex> hold(lock_);
    track_.flight = flight;
    track_.points.clear();
}

void Board::AddTrackPoint(double lat, double lon)
{
    std::lock_guard<std::mutex> hold(lock_);
    track_.points.push_back({lat, lon});
}

Board::Text Board::State() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return state_;
}

Board::Text Board::Gauges() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return gauges_;
}

Board::Text Board::Plan() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return plan_;
}

std::shared_ptr<const BoardPicture> Board::Picture(int gauge) const
{
    std::lock_guard<std::mutex> hold(lock_);
    return gauge >= 0 && gauge < GaugeCount ? pictures_[gauge] : nullptr;
}

std::vector<std::array<double, 2>> Board::TrackFrom(size_t from, uint64_t *flight) const
{
    std::lock_guard<std::mutex> hold(lock_);
    *flight = track_.flight;
    if (from >= track_.points.size())
        return {};
    return std::vector<std::array<double, 2>>(track_.points.begin() + (std::ptrdiff_t)from,
                                              track_.points.end());
}

void Board::StartRecord()
{
    std::lock_guard<std::mutex> hold(recordLock_);
    newEvents_.clear();
    newSamples_.clear();
    ++recordFlight_;
}

void Board::AddToRecord(const std::vector<LoggedEvent> &events, const std::vector<TrackSample> &samples)
{
    std::lock_guard<std::mutex> hold(recordLock_);
    newEvents_.insert(newEvents_.end(), events.begin(), events.end());
    newSamples_.insert(newSamples_.end(), samples.begin(), samples.end());
}

// Takes what the panel thread added and writes its lines onto the files
// (from their header again after a new flight). Holds filesLock_.
void Board::CatchUpFiles()
{
    std::vector<LoggedEvent> events;
    std::vector<TrackSample> samples;
    uint64_t flight = 0;
    {
        std::lock_guard<std::mutex> hold(recordLock_);
        events.swap(newEvents_);
        samples.swap(newSamples_);
        flight = recordFlight_;
    }
    bool changed = flight != filesFlight_ || !events.empty() || !samples.empty() || !eventLogShown_;
    if (flight != filesFlight_) {
        filesFlight_ = flight;
        eventLog_ = EventLogHeader();
        trackCsv_ = TrackCsvHeader();
    }
    for (const LoggedEvent &e : events)
        eventLog_ += EventLogLine(e);
    for (const TrackSample &s : samples)
        trackCsv_ += TrackCsvLine(s);
    if (changed) {
        eventLogShown_ = std::make_shared<const std::string>(eventLog_);
        trackCsvShown_ = std::make_shared<const std::string>(trackCsv_);
    }
}

Board::Text Board::EventLog()
{
    std::lock_guard<std::mutex> hold(filesLock_);
    CatchUpFiles();
    return eventLogShown_;
}

Board::Text Board::TrackCsv()
{
    std::lock_guard<std::mutex> hold(filesLock_);
    CatchUpFiles();
    return trackCsvShown_;
}

void Board::Watched() { watched_.store(std::chrono::steady_clock::now().time_since_epoch().count()); }

bool Board::WatchedWithin(std::chrono::steady_clock::duration window) const
{
    std::chrono::steady_clock::duration since =
        std::chrono::steady_clock::now().time_since_epoch() - std::chrono::steady_clock::duration(watched_.load());
    return since <= window;
}
