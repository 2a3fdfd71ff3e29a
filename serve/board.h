// What the panel thread of `simhost serve` shows to the HTTP threads: the
// gauges' last finished pictures (PNG) with their mouse areas, the state as
// JSON, the plan and the flown track. The panel thread replaces a whole
// item at a time and the HTTP threads take a reference to the item they
// read, so a reader never waits for a frame and never sees half a picture.
// State: the items, behind one lock held only to swap or take a pointer;
// what the flight's record gained since the HTTP side last looked, behind a
// lock of its own held only to add or take it; the flight's files, written
// from those additions on the HTTP threads (each line once, however many
// clients ask), behind a third; and when a client last looked at the flight.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "flight/fly_record.h"

struct BoardPicture {
    std::string png;
    uint64_t version = 0;
};

// The track of one flight: the aircraft's position once a simulated second.
struct BoardTrack {
    uint64_t flight = 0;
    std::vector<std::array<double, 2>> points; // latitude, longitude
};

class Board {
public:
    using Text = std::shared_ptr<const std::string>;

    void SetState(std::string json);
    void SetGauges(std::string json);
    void SetPlan(std::string json);
    void SetPicture(int gauge, std::string png, uint64_t version);
    // Starts the track of a new flight, or adds a point to the current one.
    void StartTrack(uint64_t flight);
    void AddTrackPoint(double lat, double lon);

    Text State() const;
    Text Gauges() const;
    Text Plan() const;
    std::shared_ptr<const BoardPicture> Picture(int gauge) const;
    // The points of the current flight from `from` on; `*flight` is the
    // flight they belong to.
    std::vector<std::array<double, 2>> TrackFrom(size_t from, uint64_t *flight) const;

    // The flight's record as the panel thread hands it over: a new flight
    // starts empty; its events and samples are added as they come.
    void StartRecord();
    void AddToRecord(const std::vector<LoggedEvent> &events, const std::vector<TrackSample> &samples);
    // events.log and track.csv of what was handed over.
    Text EventLog();
    Text TrackCsv();

    // A client looked at the flight (its state or pictures) just now.
    void Watched();
    // True when a client looked within `window`: pictures are drawn only then.
    bool WatchedWithin(std::chrono::steady_clock::duration window) const;

    static constexpr int GaugeCount = 3; // the FMC (0), the guidance panel (1), the navigation display (2)

private:
    mutable std::mutex lock_;
    Text state_ = std::make_shared<const std::string>("{}");
    Text gauges_ = std::make_shared<const std::string>("{}");
    Text plan_ = std::make_shared<const std::string>("{}");
    std::array<std::shared_ptr<const BoardPicture>, GaugeCount> pictures_{
        std::make_shared<const BoardPicture>(), std::make_shared<const BoardPicture>(),
        std::make_shared<const BoardPicture>()};
    BoardTrack track_;

    void CatchUpFiles();

    std::mutex recordLock_;
    std::vector<LoggedEvent> newEvents_;
    std::vector<TrackSample> newSamples_;
    uint64_t recordFlight_ = 0; // counts StartRecord

    std::mutex filesLock_;
    uint64_t filesFlight_ = ~0ull;
    std::string eventLog_, trackCsv_;
    Text eventLogShown_, trackCsvShown_;

    std::atomic<std::chrono::steady_clock::rep> watched_{std::chrono::steady_clock::now().time_since_epoch().count()};
};
