// The connection handling of `simhost serve`'s server: admission against
// the connection limit, a stream over the socket whose reads and writes end
// at the request's deadline, and the kept-alive loop that hands each
// request to cpp-httplib's own request processing. State: the live count;
// each connection's stream is its thread's own.
#include "serve/guarded_server.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Threads beside those of the connections, for the quick refusals.
constexpr size_t RefusalThreads = 8;
constexpr auto RefusalDrain = std::chrono::milliseconds(200);
// A body refused unread is read and dropped for at most this long and this
// much before the close, so that the client reads the refusal instead of a
// reset connection.
constexpr auto UnreadDrain = std::chrono::seconds(1);
constexpr size_t UnreadDrainBytes = 4 << 20;
constexpr auto StopCheckEvery = std::chrono::milliseconds(100);

thread_local bool closeAfterAnswer = false;

int millis_until(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return (int)std::clamp<long long>(left, 0, 60 * 1000);
}

// True when the socket is ready for `events` before `deadline`.
bool wait_for(int sock, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{sock, events, 0};
        int ready = poll(&p, 1, millis_until(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

std::string address_text(const sockaddr_storage &a, int *port)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (a.ss_family == AF_INET) {
        const sockaddr_in &v4 = reinterpret_cast<const sockaddr_in &>(a);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        *port = ntohs(v4.sin_port);
    } else if (a.ss_family == AF_INET6) {
        const sockaddr_in6 &v6 = reinterpret_cast<const sockaddr_in6 &>(a);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        *port = ntohs(v6.sin6_port);
    }
    return text;
}

// A connection's socket, read through a small buffer (the request line
// reader takes a byte at a time); every read and write waits at most until
// the current request's deadline.
class DeadlineStream : public httplib::Stream {
public:
    explicit DeadlineStream(int sock) : sock_(sock) {}

    void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; }
    // True when the next request has begun to arrive before `until`.
    bool WaitForRequest(Clock::time_point until) const { return have_ < got_ || wait_for(sock_, POLLIN, until); }

    bool is_readable() const override { return have_ < got_ || wait_for(sock_, POLLIN, Until()); }
    bool is_writable() const override { return wait_for(sock_, POLLOUT, Until()); }

    ssize_t read(char *ptr, size_t size) override
    {
        if (have_ >= got_) {
            if (!wait_for(sock_, POLLIN, Until()))
                return -1;
            ssize_t n = recv(sock_, buffer_, sizeof buffer_, 0);
            if (n <= 0)
                return n;
            have_ = 0;
            got_ = (size_t)n;
        }
        size_t n = std::min(size, got_ - have_);
        std::memcpy(ptr, buffer_ + have_, n);
        have_ += n;
        return (ssize_t)n;
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        if (!wait_for(sock_, POLLOUT, Until()))
            return -1;
        return send(sock_, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage a{};
        socklen_t length = sizeof a;
        port = 0;
        ip = getpeername(sock_, reinterpret_cast<sockaddr *>(&a), &length) == 0 ? address_text(a, &port) : "";
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage a{};
        socklen_t length = sizeof a;
        port = 0;
        ip = getsockname(sock_, reinterpret_cast<sockaddr *>(&a), &length) == 0 ? address_text(a, &port) : "";
    }

    socket_t socket() const override { return sock_; }

private:
    // The end of a wait: the request's deadline, or the stall limit first.
    Clock::time_point Until() const { return std::min(deadline_, Clock::now() + GuardedServer::StallLimit); }

    int sock_;
    Clock::time_point deadline_ = Clock::now();
    char buffer_[4096];
    size_t have_ = 0, got_ = 0;
};

// Ends the sending side, then reads and drops what the client still sends,
// until it closes, `until` passes or `most` bytes came.
void drain(int sock, Clock::time_point until, size_t most)
{
    shutdown(sock, SHUT_WR);
    char drop[16384];
    size_t dropped = 0;
    ssize_t n = 0;
    while (dropped < most && wait_for(sock, POLLIN, until) && (n = recv(sock, drop, sizeof drop, 0)) > 0)
        dropped += (size_t)n;
}

// The answer to a connection past the limit, written without reading the
// request; what the client sent meanwhile is read and dropped for a moment,
// so that the close does not reset the connection before the answer is read.
void refuse(int sock)
{
    static const std::string body = "{\"error\":\"too many connections (" +
                                    std::to_string(GuardedServer::MaxConnections) + "); try again\"}";
    static const std::string answer = "HTTP/1.1 503 Service Unavailable\r\n"
                                      "Content-Type: application/json\r\n"
                                      "Retry-After: 1\r\n"
                                      "Connection: close\r\n"
                                      "Content-Length: " +
                                      std::to_string(body.size()) + "\r\n\r\n" + body;
    Clock::time_point until = Clock::now() + RefusalDrain;
    if (wait_for(sock, POLLOUT, until))
        (void)send(sock, answer.data(), answer.size(), MSG_NOSIGNAL);
    drain(sock, until, UnreadDrainBytes);
}

// SO_REUSEADDR lets a server start again at once on the port of one that
// just ended; without SO_REUSEPORT a second live server cannot bind it.
void listening_socket_options(socket_t sock)
{
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

} // namespace

GuardedServer::GuardedServer()
{
    new_task_queue = [] { return new httplib::ThreadPool(MaxConnections + RefusalThreads); };
    set_socket_options(listening_socket_options);
    set_keep_alive_max_count(RequestsPerConnection);
    // What the Keep-Alive header tells clients; the waits themselves are
    // this server's.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(KeepAliveWait).count());
}

void GuardedServer::CloseAfterAnswer() { closeAfterAnswer = true; }

void GuardedServer::WidenListenQueue()
{
    if (svr_sock_ != INVALID_SOCKET)
        ::listen(svr_sock_, (int)MaxConnections);
}

bool GuardedServer::process_and_close_socket(socket_t sock)
{
    bool served = false;
    if (live_.fetch_add(1) >= MaxConnections) {
        refuse(sock);
    } else {
        DeadlineStream stream(sock);
        Clock::time_point next = Clock::now() + RequestDeadline;
        for (size_t count = RequestsPerConnection; count > 0 && svr_sock_ != INVALID_SOCKET; --count) {
            // Waited for in short turns, so that a stopping server does not
            // wait for its idle connections' deadlines.
            bool arrived = false;
            while (!arrived && Clock::now() < next && svr_sock_ != INVALID_SOCKET)
                arrived = stream.WaitForRequest(std::min(next, Clock::now() + StopCheckEvery));
            if (!arrived)
                break;
            stream.SetDeadline(Clock::now() + RequestDeadline);
            closeAfterAnswer = false;
            bool closed = false;
            served = process_request(stream, count == 1 || closeAfterAnswer, closed, nullptr);
            if (closeAfterAnswer)
                drain(sock, Clock::now() + UnreadDrain, UnreadDrainBytes);
            if (!served || closed || closeAfterAnswer)
                break;
            next = Clock::now() + KeepAliveWait;
        }
    }
    live_.fetch_sub(1);
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return served;
}
