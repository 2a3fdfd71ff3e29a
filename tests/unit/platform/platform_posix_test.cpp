// The posix platform layer: the plan folder listing (extension in any case,
// the first names in sorted order whatever order the folder gives them in)
// and paths too long to hold, which are refused rather than cut.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/resource_table.h"

const PlatformResource PlatformResources[] = {{nullptr, 0, nullptr, 0}};

namespace {

struct TempFolder {
    std::filesystem::path path;
    TempFolder()
    {
        char pattern[] = "/tmp/platform_test_XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    void touch(const std::string &name) const
    {
        FILE *f = fopen((path / name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
};

TEST(PlatformListFiles, KeepsTheFirstNamesInSortedOrder)
{
    TempFolder folder;
    for (const char *name : {"zulu.pln", "ALPHA.PLN", "mike.Pln", "bravo.txt", "charlie.pln"})
        folder.touch(name);
    std::string pattern = folder.path.string() + "\\*.pln";
    char names[8][PLATFORM_MAX_PATH];

    struct Case {
        int maxNames;
        std::vector<std::string> expected;
    } cases[] = {
        {8, {"ALPHA.PLN", "charlie.pln", "mike.Pln", "zulu.pln"}},
        {2, {"ALPHA.PLN", "charlie.pln"}},
        {1, {"ALPHA.PLN"}},
        {0, {}},
    };
    for (const Case &c : cases) {
        int count = PlatformListFiles(pattern.c_str(), names, c.maxNames);
        ASSERT_EQ(count, (int)c.expected.size()) << "max " << c.maxNames;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(names[i], c.expected[i]) << "max " << c.maxNames;
    }
}

TEST(PlatformPaths, TooLongPathsAreRefusedNotCut)
{
    std::string longPath(PLATFORM_MAX_PATH * 2 + 10, 'a');
    char buffer[16];
    PlatformFileView view;
    EXPECT_FALSE(PlatformMapFile(longPath.c_str(), &view));
    EXPECT_EQ(PlatformReadTextFile(longPath.c_str(), buffer, sizeof buffer), -1);
    EXPECT_FALSE(PlatformReplaceTextFile(longPath.c_str(), "x", 1));

    PlatformSharedBlock block;
    std::string longName(100, 'b');
    EXPECT_FALSE(PlatformOpenSharedBlock(longName.c_str(), 60, &block));
    EXPECT_FALSE(PlatformAttachSharedBlock(longName.c_str(), &block));
}

} // namespace
