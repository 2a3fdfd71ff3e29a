// The HTTP side of `simhost serve`: the page (HTML, CSS and JavaScript
// carried inside simhost), the finished pictures and state from the board,
// and the requests handed to the panel thread through the mailbox. No
// request names a file: the only files served are the page's own and the
// flight's events.log and track.csv, and an upload (at most 256 KiB) is
// read only by fmcplan's importer and the plan reader before the panel
// thread stores it under a name of plain letters. A malformed request gets a 4xx answer with a JSON reason.
//
// Every request passes the gate first (serve/request_gate.h): a request
// that changes the flight (every POST) comes from the page itself, with
// the token the page's HTML carries in the X-Serve-Token header, and is
// refused with 403 otherwise; every answer forbids framing and sniffing,
// and the page has a strict content security policy.
//
//   GET  /  /page.css  /page.js            the page
//   GET  /api/state                        the status strip, picture versions, frame counters
//   GET  /api/gauges                       each gauge's size and mouse areas (gauge pixels)
//   GET  /api/picture/fmc.png, panel.png   the last finished pictures
//   GET  /api/plan  /api/plans             the plan flown; the names in the plan folder
//   GET  /api/track?flight=F&from=N        the track's points from N on
//   POST /api/click {"gauge","x","y"}      a click at a gauge pixel
//   POST /api/pause  /api/resume  /api/restart
//   POST /api/scale {"scale"}              simulated seconds per wall second
//   POST /api/load {"plan"}                a plan of the plan folder
//   POST /api/upload?name=FILE             a plan file as the body
//   GET  /files/events.log  /files/track.csv
//
// State: the server and its threads, owned by the caller of StartServer.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "serve/board.h"
#include "serve/mailbox.h"
#include "serve/request_gate.h"

class GuardedServer;
namespace httplib {
struct Request;
struct Response;
}

struct ServeAddress {
    std::string host = "127.0.0.1"; // an IPv6 address without its brackets
    int port = 8080;
};

// Parses "HOST:PORT" or "[IPv6]:PORT" (PORT 0: any free port). False when malformed.
bool ParseServeAddress(const std::string &text, ServeAddress *address);

class HttpApi {
public:
    // `workFolder` receives uploads for reading; `planFolder` is listed.
    HttpApi(Board &board, Mailbox &mailbox, std::filesystem::path workFolder, std::filesystem::path planFolder);
    ~HttpApi();

    // Binds the address; the port bound is returned (the one asked for, or
    // the one chosen for port 0), or -1 with the reason in `error`
    // ("address in use" when another server holds the port).
    int Bind(const ServeAddress &address, std::string *error);
    // Serves until Stop; runs on its own thread.
    void Listen();
    // Ends Listen, also when its thread has not begun to listen yet.
    void Stop();

    // The token the page carries; a request that changes the flight must send it.
    const std::string &Token() const { return token_; }

private:
    using PostHandler = std::function<void(const httplib::Request &, const std::string &, httplib::Response &)>;
    void Routes();
    void PostRoute(const std::string &path, bool jsonBody, size_t maxBody, PostHandler handler);

    Board &board_;
    Mailbox &mailbox_;
    std::filesystem::path workFolder_, planFolder_;
    std::string token_, page_;
    RequestGate gate_;
    std::map<std::string, PostHandler> posts_;
    std::unique_ptr<GuardedServer> server_;
    std::atomic<bool> listenEnded_{false};
};
