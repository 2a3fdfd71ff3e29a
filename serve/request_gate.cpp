// The checks of `simhost serve`'s gate, in the order a request meets them:
// the Host it names, the browser's own word on where the request comes
// from (Sec-Fetch-Site, Origin), the method of the path, and for a request
// that changes the flight its origin (or referrer), its token and its
// content type. State: the RequestGate's names, token and paths.
#include "serve/request_gate.h"

#include <algorithm>
#include <cctype>

#include <arpa/inet.h>

namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    return text;
}

// "host:port", "[v6]:port" or a host alone: the host without brackets, and
// the port (-1 when none is written; 0 when it is not a number).
void split_host(const std::string &text, std::string *host, int *port)
{
    *port = -1;
    size_t colon = text.rfind(':');
    size_t bracket = text.rfind(']');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        std::string digits = text.substr(colon + 1);
        *port = !digits.empty() && digits.size() <= 5 &&
                        std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })
                    ? std::stoi(digits)
                    : 0;
        *host = text.substr(0, colon);
    } else {
        *host = text;
    }
    if (host->size() >= 2 && host->front() == '[' && host->back() == ']')
        *host = host->substr(1, host->size() - 2);
}

bool is_address(const std::string &host)
{
    unsigned char bytes[16];
    return inet_pton(AF_INET, host.c_str(), bytes) == 1 || inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

bool json_type(const std::string &contentType)
{
    std::string type = lower(contentType.substr(0, contentType.find(';')));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }),
               type.end());
    return type == "application/json";
}

} // namespace

bool IsLoopbackHost(const std::string &host)
{
    std::string h = lower(host);
    if (h == "localhost" || h == "::1")
        return true;
    unsigned char v4[4];
    return inet_pton(AF_INET, h.c_str(), v4) == 1 && v4[0] == 127;
}

std::string UrlHost(const std::string &host)
{
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

void RequestGate::Listen(const std::string &host, int port)
{
    port_ = port;
    names_.clear();
    std::string h = lower(host);
    names_.push_back(h);
    if (IsLoopbackHost(h))
        for (const char *name : {"localhost", "127.0.0.1", "::1"})
            names_.push_back(name);
    anyAddress_ = h == "0.0.0.0" || h == "::";
    origin_ = "http://" + UrlHost(h) + ":" + std::to_string(port);
}

bool RequestGate::OwnHost(const std::string &text) const
{
    std::string host;
    int port = 0;
    split_host(lower(text), &host, &port);
    if (port != port_ && !(port == -1 && port_ == 80))
        return false;
    if (anyAddress_ && is_address(host))
        return true;
    return std::find(names_.begin(), names_.end(), host) != names_.end();
}

bool RequestGate::OwnOrigin(const std::string &origin) const
{
    const std::string scheme = "http://";
    std::string o = lower(origin);
    if (o.rfind(scheme, 0) != 0)
        return false;
    std::string rest = o.substr(scheme.size());
    size_t slash = rest.find('/');
    if (slash != std::string::npos)
        rest.resize(slash);
    return OwnHost(rest);
}

GateVerdict RequestGate::Check(const GateRequest &r) const
{
    auto refuse = [](int status, std::string reason) {
        GateVerdict v;
        v.status = status;
        v.reason = std::move(reason);
        return v;
    };
    if (!OwnHost(r.host))
        return refuse(403, "this server answers only to requests for " + origin_ + "/");
    const GatePath *path = nullptr;
    for (const GatePath &p : paths_)
        if (p.path.size() > 1 && p.path.back() == '/' ? r.path.rfind(p.path, 0) == 0 : r.path == p.path)
            path = &p;
    // The page may be opened from anywhere; everything else is the page's own.
    bool opening = r.method == "GET" && r.path == "/" && lower(r.fetchMode) == "navigate";
    std::string site = lower(r.fetchSite);
    if (!opening && !site.empty() && site != "same-origin" && site != "none")
        return refuse(403, "requests come only from the page at " + origin_ + "/");
    if (!r.origin.empty() && !OwnOrigin(r.origin))
        return refuse(403, "requests come only from the page at " + origin_ + "/");
    if (path == nullptr)
        return refuse(404, "no such page");
    bool reading = r.method == "GET" || r.method == "HEAD";
    if (path->post ? r.method != "POST" : !reading) {
        GateVerdict v = refuse(405, r.method + " is not taken here; use " + (path->post ? "POST" : "GET"));
        v.allow = path->post ? "POST" : "GET, HEAD";
        return v;
    }
    if (!path->post)
        return GateVerdict();
    bool fromPage = !r.origin.empty() ? OwnOrigin(r.origin) : OwnOrigin(r.referer);
    if (!fromPage)
        return refuse(403, "a request that changes the flight must come from the page at " + origin_ + "/");
    if (token_.empty() || r.token != token_)
        return refuse(403, "a request that changes the flight must carry the page's token");
    if (path->jsonBody && !json_type(r.contentType))
        return refuse(403, "a request that changes the flight must send JSON (Content-Type: application/json)");
    return GateVerdict();
}
