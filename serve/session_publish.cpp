// What the panel thread of `simhost serve` publishes on the board: each
// gauge's picture when its scene changed, the gauges' sizes and mouse
// areas, the plan, and the state the status strip shows. Runs at most every
// PublishEvery of wall time, and at once after a request. State: the
// ServeSession's last scenes, versions and message.
#include <algorithm>
#include <cmath>
#include <thread>

#include <nlohmann/json.hpp>

#include "serve/session.h"
#include "flight/aircraft.h"
#include "flight/fly_cockpit.h"
#include "simhost/gauge.h"
#include "simhost/dib.h"
#include "simhost/gauge_picture.h"
#include "simhost/host_state.h"
#include "flight/profile_plot.h"
#include "flight/route_geometry.h"

using nlohmann::json;

namespace {

constexpr auto PublishEvery = std::chrono::milliseconds(100);
constexpr auto WatchWindow = std::chrono::seconds(3);
// Where the pixels a gauge drew itself are kept among its decoded bitmaps:
// ids above any resource's, one per item of the scene.
constexpr uint32_t SelfDrawnIds = 0xF0000000u;

bool same_text(const SceneText &a, const SceneText &b)
{
    return a.width == b.width && a.height == b.height && a.textColour == b.textColour &&
           a.backgroundColour == b.backgroundColour && a.highlightColour == b.highlightColour &&
           a.formatFlags == b.formatFlags && a.textLength == b.textLength && a.text == b.text &&
           a.highlightStart == b.highlightStart && a.highlightEnd == b.highlightEnd;
}

bool same_scene(const Scene &a, const Scene &b)
{
    if (a.fallbackWidth != b.fallbackWidth || a.fallbackHeight != b.fallbackHeight ||
        a.items.size() != b.items.size())
        return false;
    for (size_t i = 0; i < a.items.size(); ++i) {
        const SceneItem &x = a.items[i], &y = b.items[i];
        if (x.kind != y.kind || x.x != y.x || x.y != y.y)
            return false;
        if (x.kind == SceneItem::Picture ? x.picture.resourceId != y.picture.resourceId : !same_text(x.text, y.text))
            return false;
    }
    return true;
}

// The clickable areas of a gauge's registered mouse table, in gauge pixels,
// each with what a click there does to a knob: "up" or "down" for the two
// halves of a turning knob (by the row's cursor), "" otherwise. The page
// turns a knob with the mouse wheel by clicking the half the wheel asks for.
json areas_of(const Gauge &gauge)
{
    constexpr int UpCursor = 1, DownCursor = 2;
    json areas = json::array();
    if (!gauge.mouse.registered || gauge.mouse.table == nullptr)
        return areas;
    for (size_t i = 0; i < gauge.mouse.rows; ++i) {
        const MouseArea &row = gauge.mouse.table[i];
        if (row.kind != MOUSE_AREA || row.width <= 0 || row.height <= 0)
            continue;
        bool turn = (row.mouseFlags & MOUSE_TURN) == MOUSE_TURN;
        const char *knob = !turn ? "" : row.cursor == UpCursor ? "up" : row.cursor == DownCursor ? "down" : "";
        areas.push_back({row.x, row.y, row.width, row.height, knob});
    }
    return areas;
}

double value(uint32_t token) { return Host().variables.Get(token); }

// Text from a gauge or a plan file is bytes of the simulator's 8-bit code
// page; JSON wants UTF-8. Bytes above 0x7F are taken as Latin-1 (the FMC's
// degree sign 0xB0 becomes U+00B0).
std::string utf8_of(const std::string &bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += (char)c;
        } else {
            out += (char)(0xC0 | c >> 6);
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// JSON text; any text that is not UTF-8 after all is replaced, never thrown over.
std::string text_of(const json &j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

} // namespace

void ServeSession::Publish()
{
    if (fmc_ != nullptr && panel_ != nullptr && board_.WatchedWithin(WatchWindow)) {
        PublishPicture(ServeFmc);
        PublishPicture(ServePanel);
        if (display_ != nullptr)
            PublishPicture(ServeDisplay);
        PublishGauges(false);
    }
    board_.AddToRecord(std::vector<LoggedEvent>(record_.events.begin() + (std::ptrdiff_t)handedEvents_,
                                                record_.events.end()),
                       std::vector<TrackSample>(record_.track.begin() + (std::ptrdiff_t)handedSamples_,
                                                record_.track.end()));
    handedEvents_ = record_.events.size();
    handedSamples_ = record_.track.size();
    PublishState();
    nextPublish_ = Clock::now() + PublishEvery;
}

// A new scene goes to the painter with every bitmap it shows, decoded here
// from the library the first time it is seen.
void ServeSession::PublishPicture(int index)
{
    const Gauge &gauge = *GaugeAt(index);
    Scene scene = SceneOf(gauge);
    // What the gauge drew itself lives in its own memory, which the next
    // frame redraws and a restart unloads: the painter gets a copy, kept as
    // one more bitmap of the gauge, and a copy that differs from the last is
    // a new picture.
    std::shared_ptr<DecodedBitmaps> grown;
    bool redrawn = false;
    for (size_t i = 0; i < scene.items.size(); ++i) {
        SceneItem &item = scene.items[i];
        if (item.kind != SceneItem::Pixels)
            continue;
        const ScenePixels drawn = item.drawn;
        item.kind = SceneItem::Picture;
        item.picture.resourceId = SelfDrawnIds + (uint32_t)i;
        item.drawn = ScenePixels{};
        if (drawn.pixels == nullptr || drawn.width <= 0 || drawn.height <= 0 || drawn.width > MaxBitmapSide ||
            drawn.height > MaxBitmapSide)
            continue;
        size_t count = (size_t)drawn.width * (size_t)drawn.height;
        auto last = bitmaps_[index]->find(item.picture.resourceId);
        if (last != bitmaps_[index]->end() && last->second.width == drawn.width &&
            last->second.height == drawn.height && std::equal(drawn.pixels, drawn.pixels + count, last->second.pixels.begin()))
            continue;
        if (!grown)
            grown = std::make_shared<DecodedBitmaps>(*bitmaps_[index]);
        Bitmap &copy = (*grown)[item.picture.resourceId];
        copy.width = drawn.width;
        copy.height = drawn.height;
        copy.pixels.assign(drawn.pixels, drawn.pixels + count);
        redrawn = true;
    }
    if (submitted_[index] && !redrawn && same_scene(scene, shown_[index]))
        return;
    for (const SceneItem &item : scene.items) {
        if (item.kind != SceneItem::Picture || item.picture.resourceId >= SelfDrawnIds ||
            bitmaps_[index]->count(item.picture.resourceId) != 0 ||
            (grown && grown->count(item.picture.resourceId) != 0))
            continue;
        if (!grown)
            grown = std::make_shared<DecodedBitmaps>(*bitmaps_[index]);
        Bitmap &bitmap = (*grown)[item.picture.resourceId];
        uint32_t size = 0;
        const unsigned char *bytes = gauge.Resource(item.picture.resourceId, &size);
        std::string why;
        if (bytes != nullptr && !DecodeDib(bytes, size, &bitmap, &why)) {
            bitmap = Bitmap(); // drawn without it
            Say("bitmap " + std::to_string(item.picture.resourceId) + " of " + gauge.name + ": " + why, true);
        }
    }
    if (grown)
        bitmaps_[index] = std::move(grown);
    // The picture's size: the background's bitmap, or the scene's own.
    const Bitmap *background = nullptr;
    if (!scene.items.empty() && scene.items.front().kind == SceneItem::Picture) {
        auto it = bitmaps_[index]->find(scene.items.front().picture.resourceId);
        if (it != bitmaps_[index]->end() && it->second.width > 0)
            background = &it->second;
    }
    size_[index][0] = background != nullptr ? background->width : scene.fallbackWidth;
    size_[index][1] = background != nullptr ? background->height : scene.fallbackHeight;
    shown_[index] = scene;
    submitted_[index] = true;
    painter_.Submit(index, std::move(scene), bitmaps_[index], ServeGaugeScales[index]);
}

void ServeSession::PublishGauges(bool force)
{
    json gauges;
    for (int i = 0; i < Board::GaugeCount; ++i)
        if (const Gauge *g = GaugeAt(i))
            gauges[ServeGaugeNames[i]] = {{"areas", areas_of(*g)}, {"width", size_[i][0]}, {"height", size_[i][1]}};
    std::string areas = text_of(gauges);
    if (!force && areas == areasShown_)
        return;
    areasShown_ = areas;
    board_.SetGauges(text_of(json{{"version", ++gaugesVersion_}, {"gauges", gauges}}));
}

void ServeSession::WaitForFirstPictures(double seconds)
{
    board_.Watched();
    Publish();
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end && (board_.Picture(ServeFmc)->version == 0 || board_.Picture(ServePanel)->version == 0 ||
                                  (display_ != nullptr && board_.Picture(ServeDisplay)->version == 0)))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    PublishState();
}

void ServeSession::PublishPlan()
{
    json waypoints = json::array();
    for (const PlanWaypoint &w : plan_.waypoints)
        waypoints.push_back({{"kind", utf8_of(w.kind)},
                             {"ident", utf8_of(w.ident)},
                             {"label", utf8_of(w.label)},
                             {"lat", w.lat},
                             {"lon", w.lon},
                             {"altitudeFt", w.altitudeFt},
                             {"distanceNm", w.distanceNm}});
    board_.SetPlan(text_of(json{{"version", planVersion_},
                                {"name", utf8_of(plan_.name)},
                                {"cruiseAltitude", plan_.cruiseAltitude},
                                {"waypoints", waypoints}}));
}

void ServeSession::PublishState()
{
    namespace t = simhost::token;
    const simhost::FlightModel &m = HostAircraft();
    json to = {{"ident", ""}, {"distanceNm", nullptr}};
    if (watch_.to >= 0 && (size_t)watch_.to < plan_.waypoints.size()) {
        const PlanWaypoint &w = plan_.waypoints[watch_.to];
        to = {{"ident", utf8_of(w.label)}, {"distanceNm", DistanceNm({m.latitude(), m.longitude()}, {w.lat, w.lon})}};
    }
    // The FMC's text lines as last rendered, for tests and screen readers.
    json screen = json::array();
    if (fmc_ != nullptr)
        for (size_t i = 0; i < fmc_->elements.texts.size(); ++i)
            screen.push_back(utf8_of(ScreenLine(*fmc_, i)));
    // The pictures of the gauges on this panel, by their versions.
    json pictures = json::object();
    for (int i = 0; i < Board::GaugeCount; ++i)
        if (GaugeAt(i) != nullptr || i != ServeDisplay)
            pictures[ServeGaugeNames[i]] = {{"version", board_.Picture(i)->version}};
    json state = {
        {"plan", utf8_of(plan_.name)},
        {"planVersion", planVersion_},
        {"flight", flight_},
        {"paused", paused_},
        {"ended", ended_},
        // The autopilot was on and the pilot turned it off in flight: the
        // aircraft is hand-flown, and the route flies on.
        {"handFlown", !ended_ && handFlown_},
        {"outcome", outcome_},
        {"destinationReached", ended_ && outcome_ == "destination reached"},
        {"scale", options_.scale},
        {"gaugeScale", gaugeScale_},
        {"time", time_},
        {"clock", ClockText(ServeStartHours * 3600.0 + ServeStartMinutes * 60.0 + time_)},
        {"aircraft",
         {{"phase", m.phase()},
          {"lat", m.latitude()},
          {"lon", m.longitude()},
          {"altitudeFt", m.altitudeFeet()},
          {"speedKt", value(t::Airspeed)},
          {"trueAirspeedKt", m.trueAirspeed()},
          {"groundSpeedKt", m.groundSpeed()},
          {"alongRouteNm", AlongRouteNm(plan_, watch_.to, m.latitude(), m.longitude())},
          {"headingDeg", value(t::Heading)},
          {"verticalSpeedFpm", m.verticalSpeed()}}},
        {"autopilot",
         {{"master", value(t::ApMaster) != 0.0},
          {"autothrottle", value(t::Autothrottle) != 0.0},
          {"headingMode", value(t::HeadingMode) != 0.0},
          {"altitudeHold", value(t::AltitudeHold) != 0.0},
          {"heading", value(t::SelectedHeading)},
          {"altitude", value(t::SelectedAltitude)},
          {"verticalSpeed", value(t::SelectedVs)},
          {"speed", value(t::SelectedSpeed)}}},
        {"to", to},
        {"fmcScreen", screen},
        {"pictures", pictures},
        {"gaugesVersion", gaugesVersion_},
        {"trackLength", record_.track.size()},
        {"message", utf8_of(message_)},
        {"messageIsError", messageIsError_},
        {"frames",
         {{"count", totals_.frames}, {"wallSeconds", totals_.wallSeconds}, {"cpuSeconds", totals_.cpuSeconds}}},
    };
    board_.SetState(text_of(state));
}
