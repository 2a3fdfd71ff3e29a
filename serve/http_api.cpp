// The routes of `simhost serve` over cpp-httplib, behind the request gate.
// Handlers only read the board and post to the mailbox. A POST's body is
// read by the route itself, within the route's limit, whatever its length
// is given as (a chunked body too) and whatever its content type; one sent
// without a body is answered at once. State: the server, the gate, the token.
#include "serve/http_api.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "serve/guarded_server.h"
#include "serve/plan_source.h"
#include "serve/session.h"
#include "flight/fly_plan.h"

extern const unsigned char ServePageHtml[], ServePageCss[], ServePageJs[];
extern const unsigned long ServePageHtmlSize, ServePageCssSize, ServePageJsSize;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Gauge pixels a click may name: beyond any gauge's size.
constexpr int MaxGaugePixel = 10000;

// The board's index of a gauge the page names; -1 for a name of none.
int gauge_index(const std::string &name)
{
    for (int i = 0; i < Board::GaugeCount; ++i)
        if (name == ServeGaugeNames[i])
            return i;
    return -1;
}
// The body of a control request: a small JSON object.
constexpr size_t MaxControlBody = 16 * 1024;
const char *const TokenMark = "@SERVE_TOKEN@";
// Every answer: never framed, never sniffed, never embedded by another
// site; the page runs only its own script and style and talks only to
// its server.
const char *const PagePolicy = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                               "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'";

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
bool body_object(const std::string &text, httplib::Response &res, json *body)
{
    *body = json::parse(text, nullptr, false);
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

// 128 random bits in hex, from the system's source of randomness.
std::string new_token()
{
    std::random_device random;
    std::string token;
    char digits[9];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(digits, sizeof digits, "%08x", (unsigned)random());
        token += digits;
    }
    return token;
}

GateRequest gate_request(const httplib::Request &req)
{
    GateRequest g;
    g.method = req.method;
    g.path = req.path;
    g.host = req.get_header_value("Host");
    g.origin = req.get_header_value("Origin");
    g.referer = req.get_header_value("Referer");
    g.fetchSite = req.get_header_value("Sec-Fetch-Site");
    g.fetchMode = req.get_header_value("Sec-Fetch-Mode");
    g.contentType = req.get_header_value("Content-Type");
    g.token = req.get_header_value("X-Serve-Token");
    return g;
}

// The limit's reason as the page shows it.
std::string too_large(size_t limit)
{
    return limit == MaxPlanSourceBytes ? "a plan file is at most 256 KiB"
                                       : "a request body is at most " + std::to_string(limit / 1024) + " KiB";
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
    std::string host = text.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']')
            return false;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        return false; // an IPv6 address is written in brackets
    }
    std::string port = text.substr(colon + 1);
    char *end = nullptr;
    long number = std::strtol(port.c_str(), &end, 10);
    if (*end != '\0' || number < 0 || number > 65535)
        return false;
    address->host = host;
    address->port = (int)number;
    return true;
}

HttpApi::HttpApi(Board &board, Mailbox &mailbox, fs::path workFolder, fs::path planFolder)
    : board_(board), mailbox_(mailbox), workFolder_(std::move(workFolder)), planFolder_(std::move(planFolder)),
      token_(new_token()), server_(std::make_unique<GuardedServer>())
{
    page_.assign(reinterpret_cast<const char *>(ServePageHtml), ServePageHtmlSize);
    size_t mark = page_.find(TokenMark);
    if (mark != std::string::npos)
        page_.replace(mark, std::strlen(TokenMark), token_);
    gate_.SetToken(token_);
    server_->set_payload_max_length(MaxPlanSourceBytes);
    server_->set_default_headers({{"X-Frame-Options", "DENY"},
                                  {"X-Content-Type-Options", "nosniff"},
                                  {"Content-Security-Policy", PagePolicy},
                                  {"Cross-Origin-Resource-Policy", "same-origin"},
                                  {"Referrer-Policy", "same-origin"}});
    Routes();
}

HttpApi::~HttpApi() = default;

int HttpApi::Bind(const ServeAddress &address, std::string *error)
{
    int port = address.port;
    errno = 0;
    if (port == 0)
        port = server_->bind_to_any_port(address.host);
    else if (!server_->bind_to_port(address.host, port))
        port = -1;
    if (port <= 0) {
        int why = errno;
        *error = "cannot listen on " + UrlHost(address.host) + ":" + std::to_string(address.port) + ": " +
                 (why == EADDRINUSE ? std::string("address in use (another server holds the port)")
                  : why != 0        ? std::string(std::strerror(why))
                                    : std::string("not an address of this machine"));
        return -1;
    }
    server_->WidenListenQueue();
    gate_.Listen(address.host, port);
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

// A POST route: its body read here within `maxBody`, then `handler`. The
// gate has checked the request's origin, token and content type.
void HttpApi::PostRoute(const std::string &path, bool jsonBody, size_t maxBody, PostHandler handler)
{
    gate_.AddPath({path, true, jsonBody});
    posts_[path] = handler;
    server_->Post(path, [handler, maxBody](const httplib::Request &req, httplib::Response &res,
                                           const httplib::ContentReader &reader) {
        std::string body;
        bool over = false, firstPart = true, inFirst = false;
        auto take = [&](const char *data, size_t length) {
            if (body.size() + length > maxBody) {
                over = true;
                return false;
            }
            body.append(data, length);
            return true;
        };
        bool read = req.is_multipart_form_data()
                        // A form's upload: the first part's content is the file.
                        ? reader(
                              [&](const httplib::MultipartFormData &) {
                                  inFirst = firstPart;
                                  firstPart = false;
                                  return true;
                              },
                              [&](const char *data, size_t length) { return !inFirst || take(data, length); })
                        : reader(take);
        if (over) {
            GuardedServer::CloseAfterAnswer();
            res.set_header("Connection", "close");
            return fail(res, 413, too_large(maxBody));
        }
        if (!read)
            return fail(res, 400, "the body could not be read");
        handler(req, body, res);
    });
}

void HttpApi::Routes()
{
    httplib::Server &s = *server_;
    auto page = [this, &s](const char *path, const unsigned char *data, unsigned long size, const char *type) {
        gate_.AddPath({path, false, false});
        s.Get(path, [data, size, type](const httplib::Request &, httplib::Response &res) {
            res.set_content(reinterpret_cast<const char *>(data), size, type);
        });
    };
    gate_.AddPath({"/", false, false});
    s.Get("/", [this](const httplib::Request &, httplib::Response &res) {
        no_store(res); // the token is the server's of this run
        res.set_content(page_, "text/html; charset=utf-8");
    });
    page("/page.css", ServePageCss, ServePageCssSize, "text/css; charset=utf-8");
    page("/page.js", ServePageJs, ServePageJsSize, "text/javascript; charset=utf-8");

    auto text = [this, &s](const char *path, Board::Text (Board::*item)() const) {
        gate_.AddPath({path, false, false});
        s.Get(path, [this, item](const httplib::Request &, httplib::Response &res) {
            board_.Watched();
            Board::Text body = (board_.*item)();
            no_store(res);
            res.set_content(*body, "application/json");
        });
    };
    text("/api/state", &Board::State);
    text("/api/gauges", &Board::Gauges);
    text("/api/plan", &Board::Plan);

    gate_.AddPath({"/api/plans", false, false});
    s.Get("/api/plans", [this](const httplib::Request &, httplib::Response &res) {
        no_store(res);
        ok(res, {{"plans", ServeSession::ListPlans(planFolder_)}});
    });

    gate_.AddPath({"/api/picture/", false, false});
    s.Get(R"(/api/picture/(fmc|panel|display)\.png)", [this](const httplib::Request &req, httplib::Response &res) {
        board_.Watched();
        std::shared_ptr<const BoardPicture> picture = board_.Picture(gauge_index(req.matches[1]));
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

    gate_.AddPath({"/api/track", false, false});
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

    PostRoute("/api/click", true, MaxControlBody, [this](const httplib::Request &, const std::string &text,
                                                         httplib::Response &res) {
        json body;
        if (!body_object(text, res, &body))
            return;
        const json &gauge = body["gauge"], &x = body["x"], &y = body["y"];
        if (!gauge.is_string() || gauge_index(gauge.get<std::string>()) < 0)
            return fail(res, 400, "gauge must be \"fmc\", \"panel\" or \"display\"");
        if (!x.is_number_integer() || !y.is_number_integer() || x.get<long long>() < 0 ||
            y.get<long long>() < 0 || x.get<long long>() > MaxGaugePixel || y.get<long long>() > MaxGaugePixel)
            return fail(res, 400, "x and y must be gauge pixels");
        Request r{Request::Click};
        r.gauge = gauge_index(gauge.get<std::string>());
        r.x = (int)x.get<long long>();
        r.y = (int)y.get<long long>();
        post(mailbox_, res, std::move(r));
    });

    auto plain = [this](const char *path, Request::Kind kind) {
        PostRoute(path, true, MaxControlBody,
                  [this, kind](const httplib::Request &, const std::string &, httplib::Response &res) {
                      post(mailbox_, res, Request{kind});
                  });
    };
    plain("/api/pause", Request::Pause);
    plain("/api/resume", Request::Resume);
    plain("/api/restart", Request::Restart);

    PostRoute("/api/scale", true, MaxControlBody, [this](const httplib::Request &, const std::string &text,
                                                         httplib::Response &res) {
        json body;
        if (!body_object(text, res, &body))
            return;
        const json &scale = body["scale"];
        if (!scale.is_number() || !(scale.get<double>() >= ServeMinScale && scale.get<double>() <= ServeMaxScale))
            return fail(res, 400, "scale must be a number from 0.1 to 1000");
        Request r{Request::Scale};
        r.scale = scale.get<double>();
        post(mailbox_, res, std::move(r));
    });

    PostRoute("/api/load", true, MaxControlBody, [this](const httplib::Request &, const std::string &text,
                                                        httplib::Response &res) {
        json body;
        if (!body_object(text, res, &body))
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

    // A plan file in any format and with any content type (a form's file too).
    PostRoute("/api/upload", false, MaxPlanSourceBytes, [this](const httplib::Request &req, const std::string &body,
                                                               httplib::Response &res) {
        if (body.empty())
            return fail(res, 400, "the body must be a plan file");
        std::string why;
        PlanSource plan;
        if (!take_upload(workFolder_, body, req.get_param_value("name"), &plan, &why))
            return fail(res, 400, "the plan does not read: " + why);
        Request r{Request::LoadPlan};
        r.plan = plan.name;
        r.text = std::move(plan.text);
        std::string name = r.plan;
        if (!mailbox_.Post(std::move(r)))
            return fail(res, 503, "too many requests waiting; try again");
        ok(res, {{"plan", name}});
    });

    gate_.AddPath({"/files/", false, false});
    s.Get(R"(/files/(events\.log|track\.csv))", [this](const httplib::Request &req, httplib::Response &res) {
        bool log = req.matches[1] == "events.log";
        Board::Text body = log ? board_.EventLog() : board_.TrackCsv();
        no_store(res);
        res.set_header("Content-Disposition", log ? "attachment; filename=\"events.log\""
                                                  : "attachment; filename=\"track.csv\"");
        res.set_content(*body, log ? "text/plain" : "text/csv");
    });

    // The gate, before any body is read.
    s.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        GateVerdict verdict = gate_.Check(gate_request(req));
        bool bodyUnread = req.has_header("Content-Length") || req.has_header("Transfer-Encoding");
        if (verdict.status != 0) {
            if (!verdict.allow.empty())
                res.set_header("Allow", verdict.allow);
            if (bodyUnread && req.method != "GET" && req.method != "HEAD") {
                GuardedServer::CloseAfterAnswer();
                res.set_header("Connection", "close");
            }
            fail(res, verdict.status, verdict.reason);
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.method != "POST")
            return httplib::Server::HandlerResponse::Unhandled;
        auto route = posts_.find(req.path);
        size_t limit = req.path == "/api/upload" ? MaxPlanSourceBytes : MaxControlBody;
        if (req.has_header("Content-Length") && req.get_header_value<uint64_t>("Content-Length") > limit) {
            GuardedServer::CloseAfterAnswer();
            res.set_header("Connection", "close");
            fail(res, 413, too_large(limit));
            return httplib::Server::HandlerResponse::Handled;
        }
        // A POST without a body is answered now, not after waiting for one.
        if (!bodyUnread && route != posts_.end()) {
            route->second(req, std::string(), res);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    s.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty())
            res.set_content(text_of(json{{"error", "HTTP " + std::to_string(res.status)}}), "application/json");
    });
}
