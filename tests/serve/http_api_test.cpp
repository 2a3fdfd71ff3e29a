// The HTTP interface of `simhost serve` through a client: a real simhost
// serving the real gauges on a free loopback port, driven with cpp-httplib's
// client. State, pictures (drawn again only on a change), clicks, pause and
// resume, the time scale, restart, uploads of a good and a bad plan, the
// flight's files, bad requests answered with 4xx while the server goes on,
// and the clean end on SIGINT.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A connection of its own to "HOST:PORT" or "[V6]:PORT"; -1 when refused.
int Connect(const std::string &address)
{
    size_t colon = address.rfind(':');
    std::string host = address.substr(0, colon);
    bool v6 = host.front() == '[';
    if (v6)
        host = host.substr(1, host.size() - 2);
    int port = std::stoi(address.substr(colon + 1));
    int sock = socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    sockaddr_storage a{};
    socklen_t length = 0;
    if (v6) {
        auto &in = reinterpret_cast<sockaddr_in6 &>(a);
        in.sin6_family = AF_INET6;
        in.sin6_port = htons((uint16_t)port);
        inet_pton(AF_INET6, host.c_str(), &in.sin6_addr);
        length = sizeof in;
    } else {
        auto &in = reinterpret_cast<sockaddr_in &>(a);
        in.sin_family = AF_INET;
        in.sin_port = htons((uint16_t)port);
        inet_pton(AF_INET, host.c_str(), &in.sin_addr);
        length = sizeof in;
    }
    if (connect(sock, reinterpret_cast<sockaddr *>(&a), length) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

struct RawAnswer {
    int status = -1;
    std::string head, body;
    double seconds = 0.0; // from the request sent to the answer's end
};

// Reads an answer from `sock` until the server closes the connection or
// `seconds` pass.
RawAnswer ReadAnswer(int sock, double seconds = 10.0)
{
    RawAnswer a;
    auto start = std::chrono::steady_clock::now();
    std::string text;
    char buffer[4096];
    for (;;) {
        int left = (int)(seconds * 1000) -
                   (int)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                       .count();
        pollfd p{sock, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0)
            break;
        ssize_t n = recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        text.append(buffer, (size_t)n);
    }
    a.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    size_t end = text.find("\r\n\r\n");
    a.head = text.substr(0, end);
    if (end != std::string::npos)
        a.body = text.substr(end + 4);
    if (text.rfind("HTTP/1.1 ", 0) == 0)
        a.status = std::atoi(text.c_str() + 9);
    return a;
}

// Sends `request` as it is on a connection of its own, then reads the answer.
RawAnswer Raw(const std::string &address, const std::string &request, double seconds = 10.0)
{
    int sock = Connect(address);
    if (sock < 0)
        return RawAnswer();
    (void)send(sock, request.data(), request.size(), MSG_NOSIGNAL);
    RawAnswer a = ReadAnswer(sock, seconds);
    close(sock);
    return a;
}

// Reads the state until `holds` is true; false after `seconds`.
bool PollUntil(const std::function<json()> &state, const std::function<bool(const json &)> &holds, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (holds(state()))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The token in the page's HTML.
std::string TokenOf(const std::string &page)
{
    const std::string mark = "name=\"serve-token\" content=\"";
    size_t at = page.find(mark);
    return at == std::string::npos ? "" : page.substr(at + mark.size(), page.find('"', at + mark.size()) - at - mark.size());
}

// How a test starts its server: the options after the plan's and the
// gauges', the address, and whether the server names its own blocks
// (GAUGE_SHM_PREFIX unset).
struct ServeStart {
    std::vector<std::string> extra;
    std::string listen = "127.0.0.1:0";
    bool ownBlockNames = false;
    std::string gauges = GAUGE_DIR;
};

// A `simhost serve` child process on 127.0.0.1, port chosen by the system.
class ServeProcess {
public:
    explicit ServeProcess(const std::vector<std::string> &extra = {}) : ServeProcess(ServeStart{extra}) {}
    explicit ServeProcess(const ServeStart &start)
    {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(err[1], 2);
            close(out[0]);
            close(out[1]);
            close(err[0]);
            close(err[1]);
            if (start.ownBlockNames)
                unsetenv("GAUGE_SHM_PREFIX");
            std::vector<std::string> args = {SIMHOST, "serve", "--plan", PLAN, "--listen", start.listen,
                                             "--gauges", start.gauges};
            args.insert(args.end(), start.extra.begin(), start.extra.end());
            std::vector<char *> argv;
            for (std::string &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(SIMHOST, argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        out_ = fdopen(out[0], "r");
        err_ = fdopen(err[0], "r");
        char line[1024] = "";
        if (out_ == nullptr || std::fgets(line, sizeof line, out_) == nullptr)
            return;
        std::string text = line;
        size_t at = text.find("http://"), end = text.find('/', at + 7);
        if (at != std::string::npos && end != std::string::npos)
            address_ = text.substr(at + 7, end - at - 7);
        size_t folder = text.find("folder: "), semi = text.find(';', folder);
        if (folder != std::string::npos && semi != std::string::npos)
            folder_ = text.substr(folder + 8, semi - folder - 8);
    }

    // Ends it as a user would (a killed one would leave its named blocks),
    // and removes its fresh folder.
    ~ServeProcess()
    {
        std::string ignored;
        if (pid_ > 0 && !ended_ && Interrupt(&ignored) < 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ != nullptr)
            std::fclose(out_);
        if (err_ != nullptr)
            std::fclose(err_);
        std::error_code failed;
        if (!folder_.empty())
            fs::remove_all(folder_, failed);
    }

    bool started() const { return !address_.empty(); }
    const std::string &address() const { return address_; }
    const fs::path &folder() const { return folder_; }
    pid_t pid() const { return pid_; }

    // Waits for the end of a server that ends by itself (a usage or setup
    // error): its status and standard error.
    int Ended(std::string *errors)
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        char line[1024];
        while (err_ != nullptr && std::fgets(line, sizeof line, err_) != nullptr)
            *errors += line;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Sends `signal` and waits for the end, as Interrupt does.
    int Signal(int signal, std::string *rest)
    {
        signal_ = signal;
        return Interrupt(rest);
    }

    // SIGINT, then the exit status (-1 when it had to be killed) and the rest of its output.
    int Interrupt(std::string *rest)
    {
        kill(pid_, signal_);
        for (int i = 0; i < 300; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                char line[1024];
                while (std::fgets(line, sizeof line, out_) != nullptr)
                    *rest += line;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int signal_ = SIGINT;
    FILE *out_ = nullptr, *err_ = nullptr;
    bool ended_ = false;
    std::string address_;
    fs::path folder_;
};

class ServeApi : public ::testing::Test {
protected:
    static void SetUpTestSuite() { serve_ = new ServeProcess(); }
    static void TearDownTestSuite()
    {
        delete serve_;
        serve_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(serve_->started()) << "simhost serve did not start";
        client_ = std::make_unique<httplib::Client>("http://" + serve_->address());
        client_->set_read_timeout(10, 0);
        if (token_.empty()) {
            httplib::Result page = client_->Get("/");
            ASSERT_TRUE(page && page->status == 200);
            token_ = TokenOf(page->body);
        }
    }

    // The headers the page's own requests carry.
    httplib::Headers PageHeaders() const
    {
        return {{"Origin", "http://" + serve_->address()}, {"X-Serve-Token", token_}};
    }

    json State()
    {
        httplib::Result r = client_->Get("/api/state");
        EXPECT_TRUE(r && r->status == 200);
        return r ? json::parse(r->body) : json();
    }

    int Post(const std::string &path, const json &body, json *answer = nullptr)
    {
        httplib::Result r = client_->Post(path.c_str(), PageHeaders(), body.dump(), "application/json");
        if (!r)
            return -1;
        if (answer != nullptr)
            *answer = json::parse(r->body, nullptr, false);
        return r->status;
    }

    // Polls the state until `holds` is true; false after `seconds`.
    bool WaitFor(const std::function<bool(const json &)> &holds, double seconds = 20.0)
    {
        return PollUntil([this] { return State(); }, holds, seconds);
    }

    static std::string Title(const json &state) { return state["fmcScreen"][0].get<std::string>(); }

    static ServeProcess *serve_;
    static std::string token_;
    std::unique_ptr<httplib::Client> client_;
};

ServeProcess *ServeApi::serve_ = nullptr;
std::string ServeApi::token_;

const int MenuX = 45, MenuY = 234; // the FMC's MENU key
const int L1X = 16, L1Y = 43;       // its first line-select key

TEST_F(ServeApi, StatePicturesAndThePage)
{
    json state = State();
    EXPECT_EQ(state["plan"], "KLAX-KSAN");
    EXPECT_EQ(state["aircraft"]["phase"], "on ground");
    EXPECT_NEAR(state["aircraft"]["lat"].get<double>(), 33.94, 0.01);
    for (const char *path : {"/api/picture/fmc.png", "/api/picture/panel.png", "/api/picture/display.png"}) {
        httplib::Result r = client_->Get(path);
        ASSERT_TRUE(r && r->status == 200) << path;
        EXPECT_EQ(r->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(r->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << path;
    }
    json gauges = json::parse(client_->Get("/api/gauges")->body);
    EXPECT_EQ(gauges["gauges"]["fmc"]["width"], 280);
    EXPECT_EQ(gauges["gauges"]["panel"]["width"], 707);
    EXPECT_GT(gauges["gauges"]["fmc"]["areas"].size(), 12u);
    EXPECT_EQ(gauges["gauges"]["display"]["width"], 512);
    EXPECT_EQ(gauges["gauges"]["display"]["height"], 512);
    for (const char *path : {"/", "/page.js", "/page.css"}) {
        httplib::Result r = client_->Get(path);
        ASSERT_TRUE(r && r->status == 200) << path;
        EXPECT_FALSE(r->body.empty()) << path;
    }
    json plan = json::parse(client_->Get("/api/plan")->body);
    EXPECT_EQ(plan["waypoints"].front()["label"], "KLAX");
    EXPECT_EQ(plan["waypoints"].back()["label"], "KSAN");
    json plans = json::parse(client_->Get("/api/plans")->body);
    EXPECT_NE(std::find(plans["plans"].begin(), plans["plans"].end(), "KLAX-KSAN"), plans["plans"].end());
}

// An aircraft at rest with nothing pressed: the pictures are not drawn
// again however long the page polls.
TEST_F(ServeApi, IdleGaugesAreNotDrawnAgain)
{
    json before = State();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    json after = State();
    EXPECT_GT(after["time"].get<double>(), before["time"].get<double>());
    EXPECT_EQ(after["pictures"], before["pictures"]);
}

TEST_F(ServeApi, ClickOnTheFmcPicture)
{
    uint64_t version = State()["pictures"]["fmc"]["version"];
    ASSERT_EQ(Post("/api/click", {{"gauge", "fmc"}, {"x", MenuX}, {"y", MenuY}}), 200);
    ASSERT_TRUE(WaitFor([](const json &s) { return Title(s).find("MENU") != std::string::npos; }));
    ASSERT_EQ(Post("/api/click", {{"gauge", "fmc"}, {"x", L1X}, {"y", L1Y}}), 200);
    EXPECT_TRUE(WaitFor([](const json &s) { return Title(s).find("LOAD A FLIGHT PLAN") != std::string::npos; }));
    EXPECT_TRUE(WaitFor([version](const json &s) { return s["pictures"]["fmc"]["version"] > version; }));
    // A click where the panel has no area is taken and changes nothing.
    EXPECT_EQ(Post("/api/click", {{"gauge", "panel"}, {"x", 0}, {"y", 0}}), 200);
}

TEST_F(ServeApi, PauseResumeAndScale)
{
    ASSERT_EQ(Post("/api/pause", json::object()), 200);
    ASSERT_TRUE(WaitFor([](const json &s) { return s["paused"] == true; }));
    double held = State()["time"];
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(State()["time"].get<double>(), held);
    ASSERT_EQ(Post("/api/resume", json::object()), 200);
    EXPECT_TRUE(WaitFor([held](const json &s) { return s["paused"] == false && s["time"] > held; }));
    ASSERT_EQ(Post("/api/scale", {{"scale", 50}}), 200);
    EXPECT_TRUE(WaitFor([](const json &s) { return s["scale"] == 50.0; }));
    ASSERT_EQ(Post("/api/scale", {{"scale", 25}}), 200);
}

TEST_F(ServeApi, RestartStartsANewFlightOnTheDeparture)
{
    uint64_t flight = State()["flight"];
    ASSERT_EQ(Post("/api/restart", json::object()), 200);
    EXPECT_TRUE(WaitFor([flight](const json &s) { return s["flight"] > flight && s["time"] < 5.0; }));
}

TEST_F(ServeApi, UploadOfAGoodAndABadPlan)
{
    std::ifstream file(PLAN, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // The name is the file's, cut to plain letters: never a path.
    httplib::Result r = client_->Post("/api/upload?name=..%2F..%2Fmy%20trip.pln", PageHeaders(), text.str(),
                                      "application/octet-stream");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(json::parse(r->body)["plan"], "mytrip");
    EXPECT_TRUE(WaitFor([](const json &s) { return s["plan"] == "mytrip"; }));
    EXPECT_TRUE(fs::exists(serve_->folder() / "NavData" / "FlightPlans" / "mytrip.pln"));

    // Another format goes through fmcplan's importer: the aircraft then
    // stands on its departure.
    std::ifstream fms(std::string(SAMPLES) + "/xp11-kbos-kpvd.fms", std::ios::binary);
    std::stringstream fmsText;
    fmsText << fms.rdbuf();
    r = client_->Post("/api/upload?name=xp11-kbos-kpvd.fms", PageHeaders(), fmsText.str(),
                      "application/octet-stream");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_TRUE(WaitFor([](const json &s) {
        return s["plan"] == "xp11-kbos-kpvd" && std::abs(s["aircraft"]["lat"].get<double>() - 42.36) < 0.05;
    }));

    std::ifstream gpx(std::string(SAMPLES) + "/broken.gpx", std::ios::binary);
    std::stringstream gpxText;
    gpxText << gpx.rdbuf();
    uint64_t planVersion = State()["planVersion"];
    struct Bad {
        const char *what;
        std::string body;
        int status;
    } bad[] = {
        {"not a plan", "hello, this is not a flight plan\n", 400},
        {"a broken GPX route", gpxText.str(), 400},
        {"no body", "", 400},
        {"too large", std::string(300 * 1024, 'x'), 413},
    };
    for (const Bad &b : bad) {
        httplib::Result answer =
            client_->Post("/api/upload?name=bad.pln", PageHeaders(), b.body, "application/octet-stream");
        ASSERT_TRUE(answer) << b.what;
        EXPECT_EQ(answer->status, b.status) << b.what;
    }
    EXPECT_EQ(State()["planVersion"], planVersion);
    EXPECT_FALSE(fs::exists(serve_->folder() / "NavData" / "FlightPlans" / "bad.pln"));

    ASSERT_EQ(Post("/api/load", {{"plan", "KLAX-KSAN"}}), 200);
    EXPECT_TRUE(WaitFor([](const json &s) { return s["plan"] == "KLAX-KSAN"; }));
}

TEST_F(ServeApi, TheFlightsFiles)
{
    httplib::Result log = client_->Get("/files/events.log");
    ASSERT_TRUE(log && log->status == 200);
    EXPECT_EQ(log->body.rfind("# time", 0), 0u);
    httplib::Result csv = client_->Get("/files/track.csv");
    ASSERT_TRUE(csv && csv->status == 200);
    EXPECT_EQ(csv->body.rfind("time_s,lat_deg", 0), 0u);
    EXPECT_NE(csv->get_header_value("Content-Disposition").find("track.csv"), std::string::npos);
}

TEST_F(ServeApi, BadRequestsGetA4xxAndTheServerGoesOn)
{
    struct Case {
        const char *method, *path;
        std::string body;
        int status;
    } cases[] = {
        {"GET", "/nothing", "", 404},
        {"GET", "/files/../../etc/passwd", "", 404},
        {"GET", "/files/summary.txt", "", 404},
        {"GET", "/api/picture/other.png", "", 404},
        {"GET", "/api/track?from=many", "", 400},
        {"POST", "/api/click", "{not json", 400},
        {"POST", "/api/click", "[1, 2]", 400},
        {"POST", "/api/click", R"({"gauge": "radio", "x": 1, "y": 1})", 400},
        {"POST", "/api/click", R"({"gauge": "fmc", "x": -1, "y": 1})", 400},
        {"POST", "/api/click", R"({"gauge": "fmc", "x": 1.5, "y": 1})", 400},
        {"POST", "/api/click", R"({"gauge": "fmc", "x": 99999999999, "y": 1})", 400},
        {"POST", "/api/scale", R"({"scale": 0})", 400},
        {"POST", "/api/scale", R"({"scale": "fast"})", 400},
        {"POST", "/api/load", R"({"plan": "../../etc/passwd"})", 404},
        {"POST", "/api/load", R"({"plan": 7})", 400},
    };
    for (const Case &c : cases) {
        httplib::Result r = std::string(c.method) == "GET"
                                ? client_->Get(c.path)
                                : client_->Post(c.path, PageHeaders(), c.body, "application/json");
        ASSERT_TRUE(r) << c.method << " " << c.path;
        EXPECT_EQ(r->status, c.status) << c.method << " " << c.path << " " << c.body;
    }
    // A request line that is not HTTP at all.
    httplib::Result garbage = client_->Get("/\x01\x02 HTTP/9");
    EXPECT_TRUE(!garbage || garbage->status >= 400);
    EXPECT_EQ(State()["plan"], "KLAX-KSAN");
}

// What a request must show to change the flight: its own origin (or a
// referrer of its own page), the page's token, JSON. A page of another site
// (another origin, even another port of the loopback address) shows none of
// them, and nothing it sends reaches the gauges.
TEST_F(ServeApi, OnlyThePageItselfChangesTheFlight)
{
    const std::string own = "http://" + serve_->address();
    const std::string click = R"({"gauge":"fmc","x":16,"y":43})";
    struct Case {
        const char *what;
        std::string headers; // besides Host, Content-Length and Connection
        int status;
    } cases[] = {
        {"no origin, no token, text/plain (a no-cors form post)", "Content-Type: text/plain\r\n", 403},
        {"another origin with the token", "Origin: http://127.0.0.1:1\r\nX-Serve-Token: " + token_ +
                                              "\r\nContent-Type: application/json\r\n", 403},
        {"a null origin", "Origin: null\r\nX-Serve-Token: " + token_ + "\r\nContent-Type: application/json\r\n", 403},
        {"its own origin without the token", "Origin: " + own + "\r\nContent-Type: application/json\r\n", 403},
        {"its own origin, a wrong token", "Origin: " + own + "\r\nX-Serve-Token: 0123\r\nContent-Type: application/json\r\n",
         403},
        {"its own origin and token, text/plain", "Origin: " + own + "\r\nX-Serve-Token: " + token_ +
                                                     "\r\nContent-Type: text/plain\r\n", 403},
        {"a cross-site fetch by the browser's word", "Sec-Fetch-Site: same-site\r\nReferer: " + own + "/\r\nX-Serve-Token: " +
                                                         token_ + "\r\nContent-Type: application/json\r\n", 403},
        {"another site's page as referrer", "Referer: http://evil.example.com/\r\nX-Serve-Token: " + token_ +
                                                "\r\nContent-Type: application/json\r\n", 403},
    };
    json before = State();
    for (const Case &c : cases) {
        RawAnswer a = Raw(serve_->address(), "POST /api/click HTTP/1.1\r\nHost: " + serve_->address() + "\r\n" +
                                                 c.headers + "Content-Length: " + std::to_string(click.size()) +
                                                 "\r\nConnection: close\r\n\r\n" + click);
        EXPECT_EQ(a.status, c.status) << c.what << "\n" << a.head;
        EXPECT_NE(a.body.find("error"), std::string::npos) << c.what;
    }
    // An upload and a time scale from another origin, and a read.
    std::string plan = "x";
    EXPECT_EQ(Raw(serve_->address(), "POST /api/upload?name=evil.pln HTTP/1.1\r\nHost: " + serve_->address() +
                                         "\r\nOrigin: http://127.0.0.1:1\r\nContent-Type: text/plain\r\n"
                                         "Content-Length: 1\r\nConnection: close\r\n\r\nx")
                  .status,
              403);
    EXPECT_EQ(Raw(serve_->address(), "GET /api/state HTTP/1.1\r\nHost: " + serve_->address() +
                                         "\r\nOrigin: http://127.0.0.1:1\r\nSec-Fetch-Site: same-site\r\n"
                                         "Connection: close\r\n\r\n")
                  .status,
              403);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    json after = State();
    EXPECT_EQ(Title(after), Title(before));
    EXPECT_EQ(after["planVersion"], before["planVersion"]);
    // The page itself, by its origin or by its referrer alone.
    EXPECT_EQ(Raw(serve_->address(), "POST /api/scale HTTP/1.1\r\nHost: " + serve_->address() + "\r\nReferer: " + own +
                                         "/\r\nSec-Fetch-Site: same-origin\r\nX-Serve-Token: " + token_ +
                                         "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 13\r\n"
                                         "Connection: close\r\n\r\n{\"scale\": 25}")
                  .status,
              200);
    EXPECT_EQ(Post("/api/scale", {{"scale", 25}}), 200);
}

// A name that is not the server's (a rebinding name that leads a page of
// another site to this address) reads nothing; the answers forbid framing
// and sniffing, and the page allows only its own script and style.
TEST_F(ServeApi, OnlyTheServersOwnNamesAreAnswered)
{
    std::string port = serve_->address().substr(serve_->address().rfind(':') + 1);
    for (const char *path : {"/", "/api/state", "/files/events.log", "/api/picture/fmc.png"}) {
        for (const std::string &host : {std::string("evil.example.com:") + port, std::string("evil.example.com"),
                                        std::string("127.0.0.1:1"), std::string("")}) {
            RawAnswer a = Raw(serve_->address(), std::string("GET ") + path + " HTTP/1.1\r\n" +
                                                     (host.empty() ? "" : "Host: " + host + "\r\n") +
                                                     "Connection: close\r\n\r\n");
            EXPECT_EQ(a.status, 403) << path << " for " << host;
            EXPECT_EQ(a.body.find("fmcScreen"), std::string::npos);
        }
    }
    for (const std::string &host : {serve_->address(), "localhost:" + port, "LOCALHOST:" + port}) {
        RawAnswer a = Raw(serve_->address(), "GET /api/state HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(a.status, 200) << host;
    }
    httplib::Result page = client_->Get("/");
    ASSERT_TRUE(page && page->status == 200);
    EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");
    EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
    std::string policy = page->get_header_value("Content-Security-Policy");
    for (const char *part : {"frame-ancestors 'none'", "default-src 'none'", "script-src 'self'"})
        EXPECT_NE(policy.find(part), std::string::npos) << policy;
    EXPECT_EQ(page->body.find("<script>"), std::string::npos) << "no inline script";
    EXPECT_EQ(token_.size(), 32u);
    EXPECT_EQ(client_->Get("/api/state")->get_header_value("X-Content-Type-Options"), "nosniff");
}

// Methods a path does not take get 405, before any body is read; a body
// past the limit is refused whether its length is given or it comes in
// chunks; a POST without a body is answered at once; a plan is taken with
// any content type up to its limit, a form's file too.
TEST_F(ServeApi, MethodsAndBodiesWithinLimits)
{
    const std::string host = "Host: " + serve_->address() + "\r\n";
    const std::string page = "Origin: http://" + serve_->address() + "\r\nX-Serve-Token: " + token_ + "\r\n";
    struct Case {
        const char *request;
        int status;
    } methods[] = {
        {"PUT /api/state", 405}, {"DELETE /api/click", 405}, {"GET /api/click", 405},
        {"PATCH /api/pause", 405}, {"OPTIONS /api/upload", 405}, {"POST /api/state", 405},
    };
    for (const Case &c : methods) {
        RawAnswer a = Raw(serve_->address(), std::string(c.request) + " HTTP/1.1\r\n" + host + page +
                                                 "Content-Type: application/json\r\nContent-Length: 2\r\n"
                                                 "Connection: close\r\n\r\n{}");
        EXPECT_EQ(a.status, c.status) << c.request;
    }

    // 4 MiB in chunks: refused at the limit, with the page's reason.
    int sock = Connect(serve_->address());
    ASSERT_GE(sock, 0);
    std::string head = "POST /api/upload?name=big.pln HTTP/1.1\r\n" + host + page +
                       "Content-Type: application/octet-stream\r\nTransfer-Encoding: chunked\r\n\r\n";
    (void)send(sock, head.data(), head.size(), MSG_NOSIGNAL);
    std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    for (int i = 0; i < 64; ++i)
        if (send(sock, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0)
            break;
    RawAnswer chunked = ReadAnswer(sock);
    close(sock);
    EXPECT_EQ(chunked.status, 413) << chunked.head;
    EXPECT_NE(chunked.body.find("a plan file is at most 256 KiB"), std::string::npos) << chunked.body;

    RawAnswer sized = Raw(serve_->address(), "POST /api/upload?name=big.pln HTTP/1.1\r\n" + host + page +
                                                 "Content-Length: 307200\r\nConnection: close\r\n\r\n" +
                                                 std::string(300 * 1024, 'x'));
    EXPECT_EQ(sized.status, 413);
    EXPECT_NE(sized.body.find("a plan file is at most 256 KiB"), std::string::npos) << sized.body;

    // No body at all, no length: answered at once.
    RawAnswer bare = Raw(serve_->address(), "POST /api/pause HTTP/1.1\r\n" + host + page +
                                                "Content-Type: application/json\r\n\r\n", 4.0);
    EXPECT_EQ(bare.status, 200) << bare.head;
    EXPECT_LT(bare.seconds, 4.0);
    EXPECT_TRUE(WaitFor([](const json &s) { return s["paused"] == true; }));
    ASSERT_EQ(Post("/api/resume", json::object()), 200);

    // A plan larger than a form's 8 KiB, posted as a form, as text and as a
    // form's file: taken each time.
    std::ifstream file(std::string(SAMPLES) + "/../../flights/routes/KSFO-KJFK.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string plan = text.str();
    ASSERT_GT(plan.size(), 9000u);
    httplib::Headers headers = PageHeaders();
    for (const char *type : {"application/x-www-form-urlencoded", "text/plain", ""}) {
        httplib::Result r = client_->Post("/api/upload?name=form.pln", headers, plan, type);
        ASSERT_TRUE(r) << type;
        EXPECT_EQ(r->status, 200) << type << " " << r->body;
    }
    httplib::MultipartFormDataItems items = {{"file", plan, "formfile.pln", "application/octet-stream"}};
    httplib::Result form = client_->Post("/api/upload?name=formfile.pln", headers, items);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 200) << form->body;
    EXPECT_TRUE(WaitFor([](const json &s) { return s["plan"].get<std::string>().rfind("formfile", 0) == 0; }));
    ASSERT_EQ(Post("/api/load", {{"plan", "KLAX-KSAN"}}), 200);
    EXPECT_TRUE(WaitFor([](const json &s) { return s["plan"] == "KLAX-KSAN"; }));
}

// A plan is checked as `fmcplan check` checks it before it is flown: a
// waypoint at 99 degrees north is refused with the check's reason.
TEST_F(ServeApi, UploadedPlansAreCheckedBeforeTheyAreFlown)
{
    std::ifstream file(PLAN, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string plan = text.str();
    size_t at = plan.find("N33 22 30.36");
    ASSERT_NE(at, std::string::npos);
    plan.replace(at, 3, "N99");
    uint64_t version = State()["planVersion"];
    httplib::Result r = client_->Post("/api/upload?name=pole.pln", PageHeaders(), plan, "application/octet-stream");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_NE(r->body.find("error"), std::string::npos);
    EXPECT_NE(r->body.find("pole.pln:19:"), std::string::npos) << r->body;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(State()["planVersion"], version);
    EXPECT_FALSE(fs::exists(serve_->folder() / "NavData" / "FlightPlans" / "pole.pln"));
}

// Clients that hold connections open (a header byte now and then) do not
// keep others waiting; past the connection limit a client is told so at
// once.
TEST_F(ServeApi, SlowAndManyConnectionsDoNotStopTheServer)
{
    std::vector<int> slow;
    for (int i = 0; i < 64; ++i) {
        int sock = Connect(serve_->address());
        ASSERT_GE(sock, 0);
        (void)send(sock, "G", 1, MSG_NOSIGNAL);
        slow.push_back(sock);
    }
    for (int round = 0; round < 4; ++round) {
        for (int sock : slow)
            (void)send(sock, "E", 1, MSG_NOSIGNAL);
        RawAnswer a = Raw(serve_->address(), "GET /api/state HTTP/1.1\r\nHost: " + serve_->address() +
                                                 "\r\nConnection: close\r\n\r\n", 3.0);
        EXPECT_EQ(a.status, 200) << "round " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Up to the limit, and one more.
    std::vector<int> idle;
    for (int i = 0; i < 160; ++i) {
        int sock = Connect(serve_->address());
        if (sock >= 0)
            idle.push_back(sock);
    }
    RawAnswer refused;
    for (int i = 0; i < 20 && refused.status != 503; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        refused = Raw(serve_->address(), "GET /api/state HTTP/1.1\r\nHost: " + serve_->address() +
                                             "\r\nConnection: close\r\n\r\n", 3.0);
    }
    EXPECT_EQ(refused.status, 503) << refused.head;
    EXPECT_NE(refused.body.find("too many connections"), std::string::npos) << refused.body;
    for (int sock : slow)
        close(sock);
    for (int sock : idle)
        close(sock);
    EXPECT_TRUE(WaitFor([](const json &s) { return s["time"] > 0.0; }, 10.0));
}

// A client that sends its header a byte a second loses its connection at
// the request's deadline.
TEST_F(ServeApi, ASlowHeaderLosesItsConnectionAtTheDeadline)
{
    int sock = Connect(serve_->address());
    ASSERT_GE(sock, 0);
    auto start = std::chrono::steady_clock::now();
    bool closed = false;
    for (int i = 0; i < 40 && !closed; ++i) {
        closed = send(sock, "X", 1, MSG_NOSIGNAL) < 0;
        pollfd p{sock, POLLIN, 0};
        char byte;
        if (poll(&p, 1, 1000) > 0 && recv(sock, &byte, 1, 0) <= 0)
            closed = true;
    }
    close(sock);
    EXPECT_TRUE(closed);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30.0);
}

// Pictures are drawn only while someone looks: clicks made while no client
// watches change no picture until a client looks again.
TEST_F(ServeApi, PicturesAreDrawnOnlyWhileSomeoneWatches)
{
    ASSERT_EQ(Post("/api/click", {{"gauge", "fmc"}, {"x", MenuX}, {"y", MenuY}}), 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    uint64_t version = State()["pictures"]["fmc"]["version"];
    std::this_thread::sleep_for(std::chrono::seconds(4)); // nobody looks
    ASSERT_EQ(Post("/api/click", {{"gauge", "fmc"}, {"x", L1X}, {"y", L1Y}}), 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    uint64_t unwatched = State()["pictures"]["fmc"]["version"];
    EXPECT_EQ(unwatched, version) << "a picture was drawn while nobody watched";
    EXPECT_TRUE(WaitFor([version](const json &s) { return s["pictures"]["fmc"]["version"] > version; }));
    ASSERT_EQ(Post("/api/click", {{"gauge", "fmc"}, {"x", MenuX}, {"y", MenuY}}), 200);
}

// Ctrl-C ends the server cleanly: the gauges killed, the FMC's state file
// written, the shared blocks released.
TEST(ServeEnd, InterruptKillsTheGaugesAndReleasesTheirBlocks)
{
    fs::path dir = fs::temp_directory_path() / ("serve-end-" + std::to_string(getpid()));
    ServeProcess serve({"--exec", "--dir", dir.string()});
    ASSERT_TRUE(serve.started());
    httplib::Client client("http://" + serve.address());
    std::string prefix = std::getenv("GAUGE_SHM_PREFIX") ? std::getenv("GAUGE_SHM_PREFIX") : "";
    auto blocks = [&prefix] {
        std::vector<std::string> held;
        for (const char *name : {"fltplanMap0", "fltplanMap1", "NDPassData"})
            if (fs::exists(fs::path("/dev/shm") / (prefix + name)))
                held.push_back(name);
        return held;
    };
    ASSERT_FALSE(blocks().empty());
    std::string rest;
    EXPECT_EQ(serve.Interrupt(&rest), 0);
    EXPECT_NE(rest.find("stopped"), std::string::npos);
    EXPECT_TRUE(blocks().empty());
    std::ifstream state(serve.folder() / "Gauges" / "fp.tmp");
    std::string saved((std::istreambuf_iterator<char>(state)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("KLAX-KSAN"), std::string::npos) << saved;
}

// An interrupt that comes as soon as the address is printed, before the
// server thread has begun to listen, still ends the server: the stop waits
// for the listening loop instead of finding nothing to stop and leaving the
// join hanging. Rounds, since the window is narrow.
TEST(ServeEnd, InterruptRightAfterTheStartEndsTheServer)
{
    for (int round = 0; round < 10; ++round) {
        ServeProcess serve;
        ASSERT_TRUE(serve.started());
        std::string rest;
        ASSERT_EQ(serve.Interrupt(&rest), 0) << "round " << round;
        EXPECT_NE(rest.find("stopped"), std::string::npos) << "round " << round;
    }
}

} // namespace

namespace {

// The names in /dev/shm that start with `prefix`.
std::vector<std::string> BlocksNamed(const std::string &prefix)
{
    std::vector<std::string> names;
    std::error_code failed;
    for (const fs::directory_entry &e : fs::directory_iterator("/dev/shm", failed))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(e.path().filename().string());
    return names;
}

// Waits until `holds` (at most 20 s).
bool Eventually(const std::function<bool()> &holds)
{
    for (int i = 0; i < 200; ++i) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return holds();
}

} // namespace

// A client holding a connection open without a word does not hold up the
// end: Ctrl-C ends the server well before that connection's deadline.
TEST(ServeEnd, AnIdleConnectionDoesNotHoldUpTheEnd)
{
    ServeProcess serve;
    ASSERT_TRUE(serve.started());
    int idle = Connect(serve.address());
    ASSERT_GE(idle, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto start = std::chrono::steady_clock::now();
    std::string rest;
    EXPECT_EQ(serve.Interrupt(&rest), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    close(idle);
}

// Without GAUGE_SHM_PREFIX a server names its blocks after itself, so two
// servers never share one; SIGTERM ends it as Ctrl-C does, and its fresh
// folder goes with it.
TEST(ServeEnd, TermEndsAServerWithItsOwnBlocksAndFolder)
{
    ServeStart start;
    start.ownBlockNames = true;
    ServeProcess first(start), second(start);
    ASSERT_TRUE(first.started() && second.started());
    std::string mine = "serve" + std::to_string(first.pid()) + "_";
    EXPECT_TRUE(Eventually([&] { return !BlocksNamed(mine + "NDPassData").empty(); }));
    EXPECT_FALSE(BlocksNamed("serve" + std::to_string(second.pid()) + "_NDPassData").empty());
    ASSERT_TRUE(fs::is_directory(first.folder()));
    std::string rest;
    EXPECT_EQ(first.Signal(SIGTERM, &rest), 0);
    EXPECT_NE(rest.find("stopped"), std::string::npos);
    EXPECT_TRUE(BlocksNamed(mine).empty());
    EXPECT_FALSE(fs::exists(first.folder())) << "the fresh folder is removed at the end";
}

// A server killed outright leaves its blocks; the next server removes them,
// and leaves a live server's alone.
TEST(ServeEnd, TheNextServerReclaimsADeadServersBlocks)
{
    ServeStart start;
    start.ownBlockNames = true;
    ServeProcess live(start);
    fs::path leftFolder;
    std::string dead;
    {
        ServeProcess killed(start);
        ASSERT_TRUE(killed.started() && live.started());
        dead = "serve" + std::to_string(killed.pid()) + "_";
        ASSERT_TRUE(Eventually([&] { return !BlocksNamed(dead).empty(); }));
        leftFolder = killed.folder();
        kill(killed.pid(), SIGKILL);
        std::string ignored;
        killed.Ended(&ignored);
    }
    ASSERT_FALSE(BlocksNamed(dead).empty()) << "a killed server leaves its blocks";
    ServeProcess next(start);
    ASSERT_TRUE(next.started());
    EXPECT_TRUE(BlocksNamed(dead).empty());
    EXPECT_FALSE(BlocksNamed("serve" + std::to_string(live.pid()) + "_").empty());
    std::error_code failed;
    fs::remove_all(leftFolder, failed);
}

// A second server on a port in use fails with "address in use" and status
// 2, and the first goes on serving its own flight.
// A gauges' folder without the navigation display serves the other two:
// no display picture in the state or among the gauges, a click meant for it
// changes nothing, and the FMC still answers.
TEST(ServeEnd, AFolderWithoutTheDisplayServesTheOtherTwo)
{
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("serve-two-gauges-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const fs::directory_entry &entry : fs::directory_iterator(GAUGE_DIR)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("NavComputer.", 0) == 0 || name.rfind("GuidancePanel.", 0) == 0)
            fs::copy_file(entry.path(), folder / name, fs::copy_options::overwrite_existing);
    }
    {
        ServeProcess serve(ServeStart{{}, "127.0.0.1:0", false, folder.string()});
        ASSERT_TRUE(serve.started());
        httplib::Client client("http://" + serve.address());
        json state = json::parse(client.Get("/api/state")->body);
        EXPECT_TRUE(state["pictures"].contains("fmc") && state["pictures"].contains("panel"));
        EXPECT_FALSE(state["pictures"].contains("display")) << state["pictures"];
        json gauges = json::parse(client.Get("/api/gauges")->body)["gauges"];
        EXPECT_FALSE(gauges.contains("display"));
        EXPECT_EQ(client.Get("/api/picture/display.png")->status, 503);
        std::string token = TokenOf(client.Get("/")->body);
        httplib::Headers headers = {{"Origin", "http://" + serve.address()}, {"X-Serve-Token", token}};
        auto click = [&](const char *gauge, int x, int y) {
            return client.Post("/api/click", headers, json{{"gauge", gauge}, {"x", x}, {"y", y}}.dump(),
                               "application/json")->status;
        };
        EXPECT_EQ(click("display", 10, 10), 200);
        EXPECT_EQ(click("fmc", MenuX, MenuY), 200);
        EXPECT_TRUE(PollUntil([&] { return json::parse(client.Get("/api/state")->body); },
                              [](const json &s) { return s["fmcScreen"][0].get<std::string>().find("MENU") !=
                                                         std::string::npos; }, 20.0));
        std::string rest;
        EXPECT_EQ(serve.Interrupt(&rest), 0) << rest;
    }
    fs::remove_all(folder);
}

TEST(ServeEnd, ASecondServerOnAPortInUseFails)
{
    ServeProcess first;
    ASSERT_TRUE(first.started());
    ServeProcess second(ServeStart{{}, first.address()});
    ASSERT_FALSE(second.started());
    std::string errors;
    EXPECT_EQ(second.Ended(&errors), 2);
    EXPECT_NE(errors.find("address in use"), std::string::npos) << errors;
    RawAnswer a = Raw(first.address(), "GET /api/state HTTP/1.1\r\nHost: " + first.address() +
                                           "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(a.status, 200);
}

// --listen: the IPv6 loopback address is loopback, printed as a URL; any
// other address needs --allow-remote, and then still answers only to its
// own names and takes changes only from its page.
TEST(ServeEnd, ListenAddresses)
{
    {
        ServeProcess v6(ServeStart{{}, "[::1]:0"});
        ASSERT_TRUE(v6.started());
        EXPECT_EQ(v6.address().rfind("[::1]:", 0), 0u) << v6.address();
        RawAnswer a = Raw(v6.address(), "GET /api/state HTTP/1.1\r\nHost: " + v6.address() +
                                            "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(Raw(v6.address(), "GET /api/state HTTP/1.1\r\nHost: evil.example.com\r\nConnection: close\r\n\r\n")
                      .status,
                  403);
    }
    {
        ServeProcess open(ServeStart{{}, "0.0.0.0:0"});
        ASSERT_FALSE(open.started());
        std::string errors;
        EXPECT_EQ(open.Ended(&errors), 2);
        EXPECT_NE(errors.find("--allow-remote"), std::string::npos) << errors;
    }
    ServeProcess remote(ServeStart{{"--allow-remote"}, "0.0.0.0:0"});
    ASSERT_TRUE(remote.started());
    std::string port = remote.address().substr(remote.address().rfind(':') + 1);
    std::string local = "127.0.0.1:" + port;
    EXPECT_EQ(Raw(local, "GET /api/state HTTP/1.1\r\nHost: " + local + "\r\nConnection: close\r\n\r\n").status, 200);
    EXPECT_EQ(Raw(local, "GET /api/state HTTP/1.1\r\nHost: evil.example.com:" + port + "\r\nConnection: close\r\n\r\n")
                  .status,
              403);
    EXPECT_EQ(Raw(local, "POST /api/pause HTTP/1.1\r\nHost: " + local + "\r\nOrigin: http://" + local +
                             "\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}")
                  .status,
              403);
}

// A page of its own on a server of its own: the state read, and the
// controls posted as the page posts them.
class PageClient {
public:
    explicit PageClient(const std::string &address) : address_(address), client_("http://" + address)
    {
        client_.set_read_timeout(10, 0);
        httplib::Result page = client_.Get("/");
        if (page)
            token_ = TokenOf(page->body);
    }
    json State()
    {
        httplib::Result r = client_.Get("/api/state");
        return r && r->status == 200 ? json::parse(r->body) : json::object();
    }
    int Post(const std::string &path, const json &body = json::object())
    {
        httplib::Result r = client_.Post(path.c_str(), {{"Origin", "http://" + address_}, {"X-Serve-Token", token_}},
                                         body.dump(), "application/json");
        return r ? r->status : -1;
    }
    bool WaitFor(const std::function<bool(const json &)> &holds, double seconds = 60.0)
    {
        return PollUntil([this] { return State(); }, holds, seconds);
    }

private:
    std::string address_, token_;
    httplib::Client client_;
};

// A finished flight stays finished: Resume does not fly on past the
// destination; Restart clears the end and its message.
TEST(ServeFlight, AFinishedFlightStaysFinishedUntilRestart)
{
    ServeProcess serve({"--exec", "--scale", "1000"});
    ASSERT_TRUE(serve.started());
    PageClient page(serve.address());
    ASSERT_TRUE(page.WaitFor([](const json &s) { return s["ended"] == true; }, 120.0)) << "the route did not end";
    json ended = page.State();
    EXPECT_EQ(ended["paused"], true);
    EXPECT_EQ(ended["destinationReached"], true);
    ASSERT_EQ(page.Post("/api/resume"), 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    json after = page.State();
    EXPECT_EQ(after["ended"], true);
    EXPECT_EQ(after["paused"], true);
    EXPECT_EQ(after["time"], ended["time"]) << "flown on after the end";
    EXPECT_NE(after["message"].get<std::string>().find("Restart"), std::string::npos) << after["message"];
    ASSERT_EQ(page.Post("/api/scale", {{"scale", 25}}), 200);
    ASSERT_EQ(page.Post("/api/restart"), 200);
    ASSERT_TRUE(page.WaitFor([&](const json &s) { return s["flight"] > ended["flight"]; }));
    json restarted = page.State();
    EXPECT_EQ(restarted["ended"], false);
    EXPECT_EQ(restarted["outcome"], "");
    EXPECT_EQ(restarted["message"], "");
    EXPECT_EQ(restarted["paused"], false);
}

// The autopilot turned off in flight hands the aircraft to the pilot: the
// page says so, the aircraft levels off, and the route does not end.
TEST(ServeFlight, AutopilotOffHandsTheAircraftToThePilot)
{
    const int ApX = 467, ApY = 65; // the panel's AP button
    ServeProcess serve({"--exec", "--scale", "50"});
    ASSERT_TRUE(serve.started());
    PageClient page(serve.address());
    ASSERT_TRUE(page.WaitFor([](const json &s) {
        return s["autopilot"]["master"] == true && s["aircraft"]["altitudeFt"].get<double>() > 3000.0;
    }));
    ASSERT_EQ(page.Post("/api/click", {{"gauge", "panel"}, {"x", ApX}, {"y", ApY}}), 200);
    ASSERT_TRUE(page.WaitFor([](const json &s) { return s.value("handFlown", false); }, 20.0));
    json off = page.State();
    EXPECT_EQ(off["autopilot"]["master"], false);
    // Longer than the wait after a lone disconnection that ended the route.
    ASSERT_TRUE(page.WaitFor([&](const json &s) { return s["time"].get<double>() > off["time"].get<double>() + 40.0; }));
    json later = page.State();
    EXPECT_EQ(later["ended"], false);
    EXPECT_TRUE(later.value("handFlown", false));
    EXPECT_NEAR(later["aircraft"]["verticalSpeedFpm"].get<double>(), 0.0, 1.0);
    double level = later["aircraft"]["altitudeFt"];
    ASSERT_TRUE(page.WaitFor([&](const json &s) { return s["time"].get<double>() > later["time"].get<double>() + 10.0; }));
    EXPECT_NEAR(page.State()["aircraft"]["altitudeFt"].get<double>(), level, 1.0);
}
