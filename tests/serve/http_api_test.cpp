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

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A `simhost serve` child process on 127.0.0.1, port chosen by the system.
class ServeProcess {
public:
    explicit ServeProcess(const std::vector<std::string> &extra = {})
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::vector<std::string> args = {SIMHOST, "serve", "--plan", PLAN, "--listen", "127.0.0.1:0",
                                             "--gauges", GAUGE_DIR};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char *> argv;
            for (std::string &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(SIMHOST, argv.data());
            _exit(127);
        }
        close(out[1]);
        out_ = fdopen(out[0], "r");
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
        std::error_code failed;
        if (!folder_.empty())
            fs::remove_all(folder_, failed);
    }

    bool started() const { return !address_.empty(); }
    const std::string &address() const { return address_; }
    const fs::path &folder() const { return folder_; }

    // SIGINT, then the exit status (-1 when it had to be killed) and the rest of its output.
    int Interrupt(std::string *rest)
    {
        kill(pid_, SIGINT);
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
    FILE *out_ = nullptr;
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
    }

    json State()
    {
        httplib::Result r = client_->Get("/api/state");
        EXPECT_TRUE(r && r->status == 200);
        return r ? json::parse(r->body) : json();
    }

    int Post(const std::string &path, const json &body, json *answer = nullptr)
    {
        httplib::Result r = client_->Post(path.c_str(), body.dump(), "application/json");
        if (!r)
            return -1;
        if (answer != nullptr)
            *answer = json::parse(r->body, nullptr, false);
        return r->status;
    }

    // Polls the state until `holds` is true; false after `seconds`.
    bool WaitFor(const std::function<bool(const json &)> &holds, double seconds = 20.0)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (holds(State()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    static std::string Title(const json &state) { return state["fmcScreen"][0].get<std::string>(); }

    static ServeProcess *serve_;
    std::unique_ptr<httplib::Client> client_;
};

ServeProcess *ServeApi::serve_ = nullptr;

const int MenuX = 45, MenuY = 234; // the FMC's MENU key
const int L1X = 16, L1Y = 43;       // its first line-select key

TEST_F(ServeApi, StatePicturesAndThePage)
{
    json state = State();
    EXPECT_EQ(state["plan"], "KLAX-KSAN");
    EXPECT_EQ(state["aircraft"]["phase"], "on ground");
    EXPECT_NEAR(state["aircraft"]["lat"].get<double>(), 33.94, 0.01);
    for (const char *path : {"/api/picture/fmc.png", "/api/picture/panel.png"}) {
        httplib::Result r = client_->Get(path);
        ASSERT_TRUE(r && r->status == 200) << path;
        EXPECT_EQ(r->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(r->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << path;
    }
    json gauges = json::parse(client_->Get("/api/gauges")->body);
    EXPECT_EQ(gauges["gauges"]["fmc"]["width"], 280);
    EXPECT_EQ(gauges["gauges"]["panel"]["width"], 707);
    EXPECT_GT(gauges["gauges"]["fmc"]["areas"].size(), 12u);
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
    httplib::Result r = client_->Post("/api/upload?name=..%2F..%2Fmy%20trip.pln", text.str(),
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
    r = client_->Post("/api/upload?name=xp11-kbos-kpvd.fms", fmsText.str(), "application/octet-stream");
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
        httplib::Result answer = client_->Post("/api/upload?name=bad.pln", b.body, "application/octet-stream");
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
                                : client_->Post(c.path, c.body, "application/json");
        ASSERT_TRUE(r) << c.method << " " << c.path;
        EXPECT_EQ(r->status, c.status) << c.method << " " << c.path << " " << c.body;
    }
    // A request line that is not HTTP at all.
    httplib::Result garbage = client_->Get("/\x01\x02 HTTP/9");
    EXPECT_TRUE(!garbage || garbage->status >= 400);
    EXPECT_EQ(State()["plan"], "KLAX-KSAN");
}

// Ctrl-C ends the server cleanly: both gauges killed, the FMC's state file
// written, the shared blocks released.
TEST(ServeEnd, InterruptKillsTheGaugesAndReleasesTheirBlocks)
{
    ServeProcess serve({"--exec"});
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
