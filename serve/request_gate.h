// Which requests `simhost serve` takes: only those addressed to the server
// by a name it listens under (a page that a rebinding name led to this
// address reads nothing), only from its own page when they change the
// flight (its own origin, the token the page carries in its HTML, and a
// JSON body where the body is JSON), and only with the methods each path
// serves. Everything else is refused before any body is read. Pure over
// the request's headers; the gate's state is fixed once the port is known.
#pragma once

#include <string>
#include <vector>

struct GateRequest {
    std::string method, path;
    std::string host, origin, referer, fetchSite, fetchMode, contentType, token;
};

struct GateVerdict {
    int status = 0;      // 0: taken; otherwise the answer's status
    std::string reason;  // why, for the answer's JSON
    std::string allow;   // 405: the methods the path takes
};

// The paths the server answers, and how each is taken.
struct GatePath {
    std::string path;    // exact, or a prefix when it ends in '/' ("/" itself is exact)
    bool post;           // changes the flight (POST); otherwise read (GET, HEAD)
    bool jsonBody;       // POST: the body is JSON
};

class RequestGate {
public:
    // The names the server answers to: `host` as listened on and, for a
    // loopback address, localhost and the loopback addresses; a wildcard
    // address (0.0.0.0, ::) takes any address written as digits, never a name.
    void Listen(const std::string &host, int port);
    void SetToken(std::string token) { token_ = std::move(token); }
    void AddPath(GatePath path) { paths_.push_back(std::move(path)); }

    GateVerdict Check(const GateRequest &request) const;
    // The server's own origin, for the refusal messages: "http://127.0.0.1:8080".
    const std::string &Origin() const { return origin_; }

private:
    bool OwnHost(const std::string &host) const;
    bool OwnOrigin(const std::string &origin) const;

    std::vector<std::string> names_; // "host:port" in lower case
    bool anyAddress_ = false;
    int port_ = 0;
    std::string origin_, token_;
    std::vector<GatePath> paths_;
};

// True for 127.0.0.0/8, ::1 and localhost.
bool IsLoopbackHost(const std::string &host);
// The host as a URL writes it: an IPv6 address in brackets.
std::string UrlHost(const std::string &host);
