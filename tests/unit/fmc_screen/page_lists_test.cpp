// The paging step over tables of list contents: page count, the list page's
// bounds, the indicator in the title, and the six rows it copies onto the
// data (and label) lines. The line buffers are sized as the host sizes them,
// each its text length plus a terminator, so that a write past one is seen.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "fmc/screen.h"
#include "host/bounded_text.h"

namespace {

const char MenuTitle[] = "             MENU             ";

class PageListsTest : public ::testing::Test {
protected:
    std::unique_ptr<char[]> buffers[FMC_LINE_COUNT];

    void SetUp() override
    {
        for (int i = 0; i < FMC_LINE_COUNT; ++i) {
            size_t size = FmcLineElements[i].textLength + 1;
            buffers[i].reset(new char[size]);
            memset(buffers[i].get(), 0, size);
            FmcLineElements[i].text = buffers[i].get();
        }
        ClearAllLists();
        SetLine(FMC_TITLE_LINE, MenuTitle);
    }

    void TearDown() override
    {
        for (int i = 0; i < FMC_LINE_COUNT; ++i)
            FmcLineElements[i].text = nullptr;
        ClearAllLists();
        ListPage = 1;
    }

    static std::string EntryName(int i)
    {
        char name[DATA_ENTRY_SIZE];
        snprintf(name, sizeof name, "ENTRY %03d", i);
        return name;
    }

    static void FillData(int count)
    {
        for (int i = 0; i < count; ++i)
            TextCopy(DataList[i], DATA_ENTRY_SIZE, EntryName(i).c_str());
    }

    static std::string Line(int line) { return LineText(line); }
};

TEST_F(PageListsTest, PagesSixEntriesAtATime)
{
    struct Case {
        int entries;
        int32_t listPage;   // before the paging
        int32_t shownPage;  // after it
        const char *indicator;
    };
    const Case cases[] = {
        {0, 1, 1, "1/1"},       {0, 5, 1, "1/1"},        {3, 1, 1, "1/1"},
        {6, 2, 1, "1/1"},       {7, 1, 1, "1/2"},        {7, 2, 2, "2/2"},
        {7, 4, 2, "2/2"},       // NEXT PAGE twice past the last page
        {12, 2, 2, "2/2"},      {13, 3, 3, "3/3"},       {7, 0, 1, "1/2"},
        {7, -3, 1, "1/2"},      {256, 43, 43, "43/43"},  {256, INT32_MAX, 43, "43/43"},
        {255, 43, 43, "43/43"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, list page " << c.listPage);
        ClearAllLists();
        SetLine(FMC_TITLE_LINE, MenuTitle);
        FillData(c.entries);
        int32_t listPage = c.listPage;
        PageLists(&listPage, false);
        EXPECT_EQ(listPage, c.shownPage);
        EXPECT_EQ(Line(FMC_TITLE_LINE), std::string(MenuTitle, 27) + c.indicator);
        for (int row = 0; row < 6; ++row) {
            int entry = (c.shownPage - 1) * 6 + row;
            EXPECT_EQ(Line(2 + 2 * row), entry < c.entries ? EntryName(entry) : "") << "row " << row;
        }
    }
}

// The count stops at the first empty entry: a list whose entry 0 is empty
// is one page, whatever follows, and its entries still reach their rows.
TEST_F(PageListsTest, CountStopsAtTheFirstEmptyEntry)
{
    FillData(13);
    DataList[0][0] = '\0';
    int32_t listPage = 2;
    PageLists(&listPage, false);
    EXPECT_EQ(listPage, 1);
    EXPECT_EQ(Line(0), std::string(MenuTitle, 27) + "1/1");
    EXPECT_EQ(Line(2), "");
    EXPECT_EQ(Line(4), EntryName(1));
    EXPECT_EQ(Line(12), EntryName(5));
}

// Entries of up to 32 characters go onto 25-character data lines; a title
// shorter than the indicator's position is padded with blanks.
TEST_F(PageListsTest, CutsLongEntriesAndPadsShortTitles)
{
    TextCopy(DataList[0], DATA_ENTRY_SIZE, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    SetLine(FMC_TITLE_LINE, "MENU");
    int32_t listPage = 1;
    PageLists(&listPage, false);
    EXPECT_EQ(Line(2), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(Line(0), "MENU" + std::string(23, ' ') + "1/1");
}

TEST_F(PageListsTest, LabelsFollowTheDataOnlyWhenAsked)
{
    FillData(8);
    for (int i = 0; i < 8; ++i)
        snprintf(LabelList[i], LABEL_ENTRY_SIZE, "LABEL %d", i);
    for (int line = 1; line <= 11; line += 2)
        SetLine(line, "KEPT");

    int32_t listPage = 2;
    PageLists(&listPage, false);
    for (int line = 1; line <= 11; line += 2)
        EXPECT_EQ(Line(line), "KEPT") << line;

    PageLists(&listPage, true);
    EXPECT_EQ(Line(1), "LABEL 6");
    EXPECT_EQ(Line(3), "LABEL 7");
    for (int line = 5; line <= 11; line += 2)
        EXPECT_EQ(Line(line), "") << line;
}

// Before the host has handed out the line buffers nothing is written.
TEST_F(PageListsTest, WritesNoLineBeforeInstall)
{
    for (int i = 0; i < FMC_LINE_COUNT; ++i)
        FmcLineElements[i].text = nullptr;
    FillData(7);
    int32_t listPage = 9;
    PageLists(&listPage, true);
    EXPECT_EQ(listPage, 2);
    EXPECT_STREQ(LineText(2), "");
}

} // namespace
