// The routes of `simhost serve` over cpp-httplib. Handlers only read the
// board and post to the mailbox; the one that waits (the flight's files)
// waits a bounded time for the panel thread. State: the server.
#include "serve/http_api.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "serve/plan_source.h"
#include "serve/session.h"
#include "flight/fly_plan.h"

extern const unsigned char ServePageHtml[], ServePageCss[], ServePageJs[];
extern const unsigned long ServePageHtmlSize, ServePageCssSize, ServePageJsSize;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Threads serving connections: enough that many clients polling at once
// never wait for one another's keep-alive connections to close.
constexpr size_t ServerThreads = 64;
constexpr time_t KeepAliveSeconds = 2, ReadSeconds = 5, WriteSeconds = 5;
constexpr auto FilesWait = std::chrono::seconds(5);
// Gauge pixels a click may name: beyond any gauge's size.
constexpr int MaxGaugePixel = 10000;

// JSON text; names and reasons that are not UTF-8 are replaced, never thrown over.
std::string text_of(const json &j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

void fail(httplib::Response &res, int status, const std::string &why)
{
    res.status = status;
    res.set_content(text_of(json{{"error", why}}), "application/json");
}

void ok(httplib::Response &res, const json &answer = json::object())
{
    res.status = 200;
    res.set_content(text_of(answer), "application/json");
}

void no_store(httplib::Response &res) { res.set_header("Cache-Control", "no-store"); }

// The body as a JSON object; false (the answer set) when it is not one.
bool body_object(const httplib::Request &req, httplib::Response &res, json *body)
{
    *body = json::parse(req.body, nullptr, false);
    if (body->is_discarded() || !body->is_object()) {
        fail(res, 400, "the body must be a JSON object");
        return false;
    }
    return true;
}

void post(Mailbox &mailbox, httplib::Response &res, Request request)
{
    if (mailbox.Post(std::move(request)))
        ok(res, {{"queued", true}});
    else
        fail(res, 503, "too many requests waiting; try again");
}

// An uploaded plan through the importer, then read as the FMC's plan file
// through a private temporary file in the work folder, as the flight will
// read it. False, with the reason, when either refuses it.
bool take_upload(const fs::path &workFolder, const std::string &body, const std::string &fileName,
                 PlanSource *plan, std::string *error)
{
    if (!TakePlanSource(body, fileName.empty() ? std::string("upload") : fileName, plan, error))
        return false;
    std::string path = (workFolder / "upload-XXXXXX").string();
    int fd = mkstemp(path.data());
    if (fd < 0) {
        *error = "cannot store the upload";
        return false;
    }
    bool written = write(fd, plan->text.data(), plan->text.size()) == (ssize_t)plan->text.size();
    close(fd);
    FlyPlan read;
    bool ok = written && ReadFlyPlan(path, &read, error);
    std::remove(path.c_str());
    if (!written)
        *error = "cannot store the upload";
    return ok;
}

} // namespace

bool ParseServeAddress(const std::string &text, ServeAddress *address)
{
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size())
        return false;
    std::string port = text.substr(colon + 1);
    char *end = nullptr;
    long number = std::strtol(port.c_str(), &end, 10);
    if (*end != '\0' || number < 0 || number > 65535)
        return false;
    address->host = text.substr(0, colon);
    address->port = (int)number;
    return true;
}

HttpApi::HttpApi(Board &board, Mailbox &mailbox, fs::path workFolder, fs::path planFolder)
    : board_(board), mailbox_(mailbox), workFolder_(std::move(workFolder)), planFolder_(std::move(planFolder)),
      server_(std::make_unique<httplib::Server>())
{
    server_->new_task_queue = [] { return new httplib::ThreadPool(ServerThreads); };
    server_->set_keep_alive_timeout(KeepAliveSeconds);
    server_->set_read_timeout(ReadSeconds);
    server_->set_write_timeout(WriteSeconds);
    server_->set_payload_max_length(MaxPlanSourceBytes);
    Routes();
}

HttpApi::~HttpApi() = default;

int HttpApi::Bind(const ServeAddress &address, std::string *error)
{
    int port = address.port;
    if (port == 0)
        port = server_->bind_to_any_port(address.host);
    else if (!server_->bind_to_port(address.host, port))
        port = -1;
    if (port <= 0) {
        *error = "cannot listen on " + address.host + ":" + std::to_string(address.port);
        return -1;
    }
    return port;
}

void HttpApi::Listen()
{
    server_->listen_after_bind();
    listenEnded_.store(true);
}

// The server's stop does nothing until its listening loop has begun, and the
// loop then listens for ever: an interrupt right after the start would leave
// the server thread, and the join that waits for it, hanging. So the stop
// waits until the loop runs (or Listen has ended) first.
void HttpApi::Stop()
{
    while (!server_->is_running() && !listenEnded_.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
}

void HttpApi::Routes()
{
    httplib::Server &s = *server_;
    auto page = [&s](const char *path, const unsigned char *data, unsigned long size, const char *type) {
        s.Get(path, [data, size, type](const httplib::Request &, httplib::Response &res) {
            res.set_content(reinterpret_cast<const char *>(data), size, type);
        });
    };
    page("/", ServePageHtml, ServePageHtmlSize, "text/html; charset=utf-8");
    page("/page.css", ServePageCss, ServePageCssSize, "text/css; charset=utf-8");
    page("/page.js", ServePageJs, ServePageJsSize, "text/javascript; charset=utf-8");

    auto text = [this, &s](const char *path, Board::Text (Board::*item)() const) {
        s.Get(path, [this, item](const httplib::Request &, httplib::Response &res) {
            Board::Text body = (board_.*item)();
            no_store(res);
            res.set_content(*body, "application/json");
        });
    };
    text("/api/state", &Board::State);
    text("/api/gauges", &Board::Gauges);
    text("/api/plan", &Board::Plan);

    s.Get("/api/plans", [this](const httplib::Request &, httplib::Response &res) {
        no_store(res);
        ok(res, {{"plans", ServeSession::ListPlans(planFolder_)}});
    });

    s.Get(R"(/api/picture/(fmc|panel)\.png)", [this](const httplib::Request &req, httplib::Response &res) {
        std::shared_ptr<const BoardPicture> picture = board_.Picture(req.matches[1] == "fmc" ? 0 : 1);
        if (!picture || picture->png.empty())
            return fail(res, 503, "no picture yet");
        no_store(res);
        res.set_header("X-Picture-Version", std::to_string(picture->version));
        // The answer keeps the picture alive while it is sent.
        res.set_content_provider(
            picture->png.size(), "image/png",
            [picture](size_t offset, size_t length, httplib::DataSink &sink) {
                return sink.write(picture->png.data() + offset, length);
            });
    });

    s.Get("/api/track", [this](const httplib::Request &req, httplib::Response &res) {
        unsigned long long wantFlight = 0, from = 0;
        try {
            if (req.has_param("flight"))
                wantFlight = std::stoull(req.get_param_value("flight"));
            if (req.has_param("from"))
                from = std::stoull(req.get_param_value("from"));
        } catch (const std::exception &) {
            return fail(res, 400, "flight and from must be numbers");
        }
        uint64_t flight = 0;
        std::vector<std::array<double, 2>> points = board_.TrackFrom((size_t)from, &flight);
        if (req.has_param("flight") && wantFlight != flight) { // another flight began: from its start
            from = 0;
            points = board_.TrackFrom(0, &flight);
        }
        no_store(res);
        ok(res, {{"flight", flight}, {"from", from}, {"points", points}});
    });

    s.Post("/api/click", [this](const httplib::Request &req, httplib::Response &res) {
        json body;
        if (!body_object(req, res, &body))
            return;
        const json &gauge = body["gauge"], &x = body["x"], &y = body["y"];
        if (!gauge.is_string() || (gauge != "fmc" && gauge != "panel"))
            return fail(res, 400, "gauge must be \"fmc\" or \"panel\"");
        if (!x.is_number_integer() || !y.is_number_integer() || x.get<long long>() < 0 ||
            y.get<long long>() < 0 || x.get<long long>() > MaxGaugePixel || y.get<long long>() > MaxGaugePixel)
            return fail(res, 400, "x and y must be gauge pixels");
        Request r{Request::Click};
        r.gauge = gauge == "fmc" ? 0 : 1;
        r.x = (int)x.get<long long>();
        r.y = (int)y.get<long long>();
        post(mailbox_, res, std::move(r));
    });

    auto plain = [this, &s](const char *path, Request::Kind kind) {
        s.Post(path, [this, kind](const httplib::Request &, httplib::Response &res) {
            post(mailbox_, res, Request{kind});
        });
    };
    plain("/api/pause", Request::Pause);
    plain("/api/resume", Request::Resume);
    plain("/api/restart", Request::Restart);

    s.Post("/api/scale", [this](const httplib::Request &req, httplib::Response &res) {
        json body;
        if (!body_object(req, res, &body))
            return;
        const json &scale = body["scale"];
        if (!scale.is_number() || !(scale.get<double>() >= ServeMinScale && scale.get<double>() <= ServeMaxScale))
            return fail(res, 400, "scale must be a number from 0.1 to 1000");
        Request r{Request::Scale};
        r.scale = scale.get<double>();
        post(mailbox_, res, std::move(r));
    });

    s.Post("/api/load", [this](const httplib::Request &req, httplib::Response &res) {
        json body;
        if (!body_object(req, res, &body))
            return;
        const json &plan = body["plan"];
        if (!plan.is_string())
            return fail(res, 400, "plan must be a name from /api/plans");
        std::vector<std::string> listed = ServeSession::ListPlans(planFolder_);
        if (std::find(listed.begin(), listed.end(), plan.get<std::string>()) == listed.end())
            return fail(res, 404, "no plan of that name in the plan folder");
        Request r{Request::LoadPlan};
        r.plan = plan.get<std::string>();
        post(mailbox_, res, std::move(r));
    });

    s.Post("/api/upload", [this](const httplib::Request &req, httplib::Response &res) {
        if (req.body.empty())
            return fail(res, 400, "the body must be a plan file");
        if (req.body.size() > MaxPlanSourceBytes)
            return fail(res, 413, "a plan file is at most 256 KiB");
        std::string why;
        PlanSource plan;
        if (!take_upload(workFolder_, req.body, req.get_param_value("name"), &plan, &why))
            return fail(res, 400, "the plan does not read: " + why);
        Request r{Request::LoadPlan};
        r.plan = plan.name;
        r.text = std::move(plan.text);
        std::string name = r.plan;
        if (!mailbox_.Post(std::move(r)))
            return fail(res, 503, "too many requests waiting; try again");
        ok(res, {{"plan", name}});
    });

    s.Get(R"(/files/(events\.log|track\.csv))", [this](const httplib::Request &req, httplib::Response &res) {
        Request r{Request::Files};
        r.files = std::make_shared<std::promise<FlightFiles>>();
        std::future<FlightFiles> answer = r.files->get_future();
        if (!mailbox_.Post(std::move(r)))
            return fail(res, 503, "too many requests waiting; try again");
        if (answer.wait_for(FilesWait) != std::future_status::ready)
            return fail(res, 503, "the flight did not answer in time");
        FlightFiles files = answer.get();
        bool log = req.matches[1] == "events.log";
        no_store(res);
        res.set_header("Content-Disposition", log ? "attachment; filename=\"events.log\""
                                                  : "attachment; filename=\"track.csv\"");
        res.set_content(log ? files.eventsLog : files.trackCsv, log ? "text/plain" : "text/csv");
    });

    s.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty())
            res.set_content(text_of(json{{"error", "HTTP " + std::to_string(res.status)}}), "application/json");
    });
}
