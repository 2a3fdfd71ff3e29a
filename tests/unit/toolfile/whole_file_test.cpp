// The whole-file reader refuses what is not a regular file of bounded size
// without waiting on it; the writer replaces a file whole or leaves it as
// it was, with no temporary left behind.
#include "toolfile/whole_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using toolfile::ReadWholeFile;
using toolfile::WriteWholeFile;

namespace {

class WholeFile : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "toolfile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const char *name) const { return (dir / name).string(); }
    static std::string content(const std::string &p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void put(const std::string &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }
    // The names in the folder, so that a temporary left behind shows.
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto &e : fs::directory_iterator(dir))
            all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

    fs::path dir;
};

TEST_F(WholeFile, ReadsARegularFileWhole)
{
    std::string text(100000, 'x');
    text[99999] = '\n';
    put(path("plan.pln"), text);
    std::string bytes, why;
    ASSERT_TRUE(ReadWholeFile(path("plan.pln"), 100000, &bytes, &why)) << why;
    EXPECT_EQ(bytes, text);
}

TEST_F(WholeFile, RefusesWhatIsNotARegularFileOfBoundedSize)
{
    fs::create_directory(path("folder"));
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    put(path("big.pln"), std::string(1001, 'x'));
    struct Case {
        std::string path;
        const char *reason;
    } cases[] = {
        {path("folder"), "it is a folder"},
        {path("fifo"), "it is a FIFO (a named pipe), not a file"}, // never waits for a writer
        {"/dev/zero", "it is a device, not a file"},                // never reads for ever
        {path("big.pln"), "it is larger than 1000 bytes"},
        {path("missing.pln"), "No such file or directory"},
    };
    for (const Case &c : cases) {
        std::string bytes = "old", why;
        EXPECT_FALSE(ReadWholeFile(c.path, 1000, &bytes, &why)) << c.path;
        EXPECT_EQ(why, c.reason) << c.path;
    }
    std::string bytes, why;
    EXPECT_FALSE(toolfile::ReadPlanFile(path("folder"), &bytes, &why));
    EXPECT_EQ(toolfile::TooLargeReason(toolfile::MaxPlanFileBytes), "it is larger than 16 MiB");
}

TEST_F(WholeFile, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions)
{
    std::string why;
    ASSERT_TRUE(WriteWholeFile(path("out.pln"), "first", &why)) << why;
    EXPECT_EQ(content(path("out.pln")), "first");
    ASSERT_EQ(chmod(path("out.pln").c_str(), 0640), 0);
    ASSERT_TRUE(WriteWholeFile(path("out.pln"), "second, longer", &why)) << why;
    EXPECT_EQ(content(path("out.pln")), "second, longer");
    struct stat info;
    ASSERT_EQ(stat(path("out.pln").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ASSERT_TRUE(WriteWholeFile(path("out.pln"), "", &why)) << why;
    EXPECT_EQ(content(path("out.pln")), "");
    EXPECT_EQ(names(), std::vector<std::string>{"out.pln"});
}

TEST_F(WholeFile, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporary)
{
    std::string old(3000, 'o');
    put(path("plan.pln"), old);
    // A file size limit of 4 KiB, as `ulimit -f 4` sets it: the write of
    // 10 000 bytes fails after the first 4096.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string why;
    bool written = WriteWholeFile(path("plan.pln"), std::string(10000, 'n'), &why);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(why, "File too large");
    EXPECT_EQ(content(path("plan.pln")), old);
    EXPECT_EQ(names(), std::vector<std::string>{"plan.pln"});
}

TEST_F(WholeFile, RefusesAFolderOrADeviceAsTheTargetAndReplacesALinkNotItsTarget)
{
    fs::create_directory(path("folder"));
    std::string why;
    EXPECT_FALSE(WriteWholeFile(path("folder"), "x", &why));
    EXPECT_EQ(why, "it is a folder");
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_FALSE(WriteWholeFile("/dev/null", "x", &why));
    EXPECT_EQ(why, "it is a device, not a file");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(WriteWholeFile(path("no-such-folder/out.pln"), "x", &why));
    EXPECT_EQ(why, "cannot make a file in its folder: No such file or directory");

    put(path("elsewhere.txt"), "keep");
    fs::create_symlink(path("elsewhere.txt"), path("link.pln"));
    ASSERT_TRUE(WriteWholeFile(path("link.pln"), "new", &why)) << why;
    EXPECT_FALSE(fs::is_symlink(path("link.pln")));
    EXPECT_EQ(content(path("link.pln")), "new");
    EXPECT_EQ(content(path("elsewhere.txt")), "keep");
    EXPECT_EQ(names(), (std::vector<std::string>{"elsewhere.txt", "folder", "link.pln"}));
}

} // namespace
