// cpp-httplib's server with the limits `simhost serve` needs against
// clients that hold connections open: at most MaxConnections at once (one
// more is answered "503 too many connections" and closed at once), each
// request with a deadline for its whole reading and answering (a client
// that sends its header a byte a second loses its connection at the
// deadline, not when it stops sending) and a limit on any one stall, a
// kept-alive connection's wait for its next request, and no SO_REUSEPORT on the
// listening socket, so a second server on the same port fails with
// "address in use" instead of sharing the port. Its thread pool has room
// for every connection and the refusals beside them, so slow connections
// never keep a request waiting for a thread. State: the count of live
// connections.
#pragma once

#include <atomic>
#include <chrono>

#include <httplib.h>

class GuardedServer : public httplib::Server {
public:
    static constexpr size_t MaxConnections = 128;
    // Reading a request and writing its answer, from its first byte awaited.
    static constexpr auto RequestDeadline = std::chrono::seconds(15);
    // A client that neither sends nor takes anything for this long, within a
    // request, loses its connection.
    static constexpr auto StallLimit = std::chrono::seconds(5);
    // Waiting for a client's next request on a kept-alive connection.
    static constexpr auto KeepAliveWait = std::chrono::seconds(2);
    static constexpr size_t RequestsPerConnection = 20;

    GuardedServer();

    // Ends the connection the calling handler serves after its answer
    // (a body left unread must not be taken for the next request).
    static void CloseAfterAnswer();
    // After a bind: the listening socket queues as many connections as the
    // server serves at once (cpp-httplib's own queue holds five, and a burst
    // of clients beyond that waits seconds for the kernel to retry them).
    void WidenListenQueue();

private:
    bool process_and_close_socket(socket_t sock) override;

    std::atomic<size_t> live_{0};
};
