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
