// Reads each built Windows gauge library (.gau) as raw bytes and checks the
// records the simulator reads in place: the exports, Linkage, ImportTable,
// the gauge header, the root element with its children, and the ends of the
// mouse table, each at its byte offset. Deliberately independent of the
// declarations in host/, so that a layout fault there cannot hide itself.
// The libraries are found in the folder named by GAUGES_GAU_DIR.
#include "pe_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace {

struct GaugeCase {
    const char *label;
    const char *file;     // relative to GAUGES_GAU_DIR
    const char *name;     // the name a panel configuration selects it by
    uint32_t background;  // root element's bitmap
    uint32_t overlay;     // the second static image's bitmap; 0: the root draws itself
};

void PrintTo(const GaugeCase &c, std::ostream *out) { *out << c.label; }

const GaugeCase Gauges[] = {
    {"NavComputer", "fmc/NavComputer.gau", "ORLAN-Airbus-FMC-v3s", 1000, 1500},
    {"GuidancePanel", "panel/GuidancePanel.gau", "ORLAN-AIRBUS-MCP-v4s", 4096, 5376},
    {"NavDisplay", "display/NavDisplay.gau", "AZIMUTH-A320-ND", 6144, 0},
};

class GauLayout : public ::testing::TestWithParam<GaugeCase> {
protected:
    PeImage image;

    void SetUp() override
    {
        const char *dir = getenv("GAUGES_GAU_DIR");
        ASSERT_NE(dir, nullptr) << "GAUGES_GAU_DIR is not set";
        std::string path = std::string(dir) + "/" + GetParam().file;
        std::string error;
        ASSERT_TRUE(PeLoad(path, &image, &error)) << path << ": " << error;
    }

    // The u32 at `rva`; a failure when it lies outside the image.
    uint32_t Word(uint32_t rva)
    {
        uint8_t b[4] = {0, 0, 0, 0};
        EXPECT_TRUE(PeRead(image, rva, b, 4)) << "rva 0x" << std::hex << rva << " outside the image";
        return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    }

    // The RVA a stored pointer refers to; a failure when it is not inside the image.
    uint32_t Target(uint32_t address)
    {
        uint32_t rva = 0;
        EXPECT_TRUE(PeRvaOf(image, address, &rva)) << "pointer 0x" << std::hex << address
                                                   << " does not point into the image";
        return rva;
    }

    bool IsCode(uint32_t address)
    {
        uint32_t rva = 0;
        if (!PeRvaOf(image, address, &rva))
            return false;
        return (PeSectionAt(image, rva)->characteristics & PE_SECTION_EXECUTE) != 0;
    }

    uint32_t Export(const char *name)
    {
        for (const PeExport &e : image.exports)
            if (e.name == name)
                return e.rva;
        ADD_FAILURE() << "no export named " << name;
        return 0;
    }

    std::string Text(uint32_t address)
    {
        std::string text;
        uint32_t rva = Target(address);
        for (char c = 0; text.size() < 256; text.push_back(c))
            if (!PeRead(image, rva + (uint32_t)text.size(), &c, 1) || c == '\0')
                break;
        return text;
    }

    void ExpectZeros(uint32_t rva, uint32_t from, uint32_t to, const char *what)
    {
        for (uint32_t at = from; at < to; at += 4)
            EXPECT_EQ(Word(rva + at), 0u) << what << " at +" << at;
    }

    uint32_t HeaderAddress() { return Word(Export("Linkage") + 24); }

    // The root element's head: a static image of the gauge's background
    // bitmap, pointing to the gauge header, with the drawing flags given.
    void ExpectRootHead(uint32_t root, uint32_t drawFlags)
    {
        EXPECT_EQ(Word(root + 0), 0u) << "the root is a static image";
        EXPECT_EQ(Word(root + 4), GetParam().background);
        ExpectZeros(root, 16, 32, "root");
        EXPECT_EQ(Word(root + 32), HeaderAddress()) << "root +32 points to the gauge header";
        EXPECT_EQ(Word(root + 36), 0u);
        EXPECT_EQ(Word(root + 48), drawFlags) << "root drawing flags";
        EXPECT_EQ(Word(root + 52), 0u);
        EXPECT_EQ(Word(root + 56), 0u);
    }
    uint32_t RootAddress() { return Word(Target(Word(Target(HeaderAddress()) + 8))); }
};

TEST_P(GauLayout, IsA32BitDllExportingLinkageAndImportTableByName)
{
    EXPECT_EQ(image.machine, PE_MACHINE_I386);
    EXPECT_EQ(image.optionalMagic, PE_OPTIONAL_PE32);
    EXPECT_NE(image.characteristics & PE_FILE_DLL, 0u);
    std::set<std::string> names;
    for (const PeExport &e : image.exports) {
        names.insert(e.name);
        const PeSection *s = PeSectionAt(image, e.rva);
        ASSERT_NE(s, nullptr) << e.name;
        EXPECT_EQ(s->characteristics & PE_SECTION_EXECUTE, 0u) << e.name << " must be data";
    }
    EXPECT_EQ(names, (std::set<std::string>{"ImportTable", "Linkage"}));
}

TEST_P(GauLayout, Linkage)
{
    uint32_t linkage = Export("Linkage");
    EXPECT_EQ(Word(linkage + 0), 0x13u);
    uint32_t open = Word(linkage + 4), close = Word(linkage + 8);
    EXPECT_NE(open, 0u);
    EXPECT_EQ(open, close) << "ModuleOpen and ModuleClose are the same empty routine";
    EXPECT_TRUE(IsCode(open));
    ExpectZeros(linkage, 12, 24, "Linkage");
    uint32_t header = Word(linkage + 24);
    EXPECT_NE(header, 0u);
    Target(header);
    EXPECT_EQ(Word(linkage + 28), 0u) << "the gauge list holds one header, then null";
}

TEST_P(GauLayout, ImportTableHoldsTheServicesEntryThenTheEnd)
{
    uint32_t table = Export("ImportTable");
    EXPECT_EQ(Word(table + 0), 0x0Fu);
    EXPECT_EQ(Word(table + 4), 0u) << "the host fills in its service table";
    EXPECT_EQ(Word(table + 8), 0u);
    EXPECT_EQ(Word(table + 12), 0u);
}

TEST_P(GauLayout, GaugeHeader)
{
    uint32_t header = Target(HeaderAddress());
    EXPECT_EQ(Word(header + 0), 0x262u);
    EXPECT_EQ(Text(Word(header + 4)), GetParam().name);
    uint32_t rootWord = Word(header + 8);
    EXPECT_NE(Word(Target(rootWord)), 0u) << "the word at +8 holds the root element's address";
    for (uint32_t at = 12; at <= 36; at += 4) {
        uint32_t routine = Word(header + at);
        EXPECT_NE(routine, 0u) << "routine at +" << at;
        EXPECT_TRUE(IsCode(routine)) << "routine at +" << at;
    }
    EXPECT_EQ(Word(header + 40), 0u);
    EXPECT_EQ(Word(header + 44), 140u);
    ExpectZeros(header, 48, 80, "header's host words");
}

TEST_P(GauLayout, RootElementAndItsChildren)
{
    if (GetParam().overlay == 0)
        GTEST_SKIP() << "a self-drawn root without children (SelfDrawnRoot)";
    uint32_t headerAddress = HeaderAddress();
    uint32_t root = Target(RootAddress());
    ExpectRootHead(root, 1u);
    ExpectZeros(root, 60, 80, "root image pointer and tail");

    uint32_t list = Target(Word(root + 40));
    std::vector<uint32_t> children;
    for (uint32_t at = list; children.size() < 64; at += 4) {
        uint32_t child = Word(at);
        if (child == 0)
            break;
        children.push_back(child);
    }
    ASSERT_FALSE(children.empty());
    ASSERT_LT(children.size(), 64u) << "child list not null-terminated";

    uint32_t overlay = Target(children[0]);
    EXPECT_EQ(Word(overlay + 0), 0u) << "the first child is a static image";
    EXPECT_EQ(Word(overlay + 4), GetParam().overlay);
    EXPECT_EQ(Word(overlay + 48), 5u) << "overlay drawing flags";

    // Every element that has a (1, 3) list points to the module's single one.
    std::set<uint32_t> pairLists;
    for (uint32_t address : children) {
        uint32_t child = Target(address);
        uint32_t kind = Word(child + 0);
        EXPECT_TRUE(kind == 0 || kind == 2 || kind == 4) << "child kind " << kind;
        EXPECT_EQ(Word(child + 32), headerAddress) << "child +32 points to the gauge header";
        EXPECT_EQ(Word(child + 40), 0u) << "only the root has children";
        if (Word(child + 44) != 0)
            pairLists.insert(Word(child + 44));
    }
    EXPECT_EQ(pairLists.size(), 1u);
    if (pairLists.size() == 1) {
        uint32_t pairs = Target(*pairLists.begin());
        EXPECT_EQ(Word(pairs + 0), 1u);
        EXPECT_EQ(Word(pairs + 4), 3u);
        EXPECT_EQ(Word(pairs + 8), 0u);
        EXPECT_EQ(Word(pairs + 12), 0u);
    }
}

// The display's one element: a static image whose bitmap the gauge draws
// itself. Its head asks the host for a 32-bit bitmap (draw flags 1 and
// 0x00040000); the image pointer at +60, the four further images at +64,
// the save buffer at +80, the device context at +84 and the surface at +88
// are the host's to fill, null in the file. The element ends at +92.
TEST_P(GauLayout, SelfDrawnRoot)
{
    if (GetParam().overlay != 0)
        GTEST_SKIP() << "a root with children (RootElementAndItsChildren)";
    uint32_t root = Target(RootAddress());
    ExpectRootHead(root, 0x00040001u);
    ExpectZeros(root, 8, 16, "position");
    EXPECT_EQ(Word(root + 40), 0u) << "no children";
    uint32_t pairs = Target(Word(root + 44));
    EXPECT_EQ(Word(pairs + 0), 1u);
    EXPECT_EQ(Word(pairs + 4), 3u);
    ExpectZeros(root, 60, 92, "image pointers, save buffer, device context, surface");
}

TEST_P(GauLayout, MouseTableStartsWithAGroupAndEndsWithGroupEndThenEnd)
{
    uint32_t table = 0;
    ASSERT_TRUE(PeFindSymbol(image, "_GaugeMouseTable", &table)) << "no symbol for the mouse table";
    EXPECT_EQ(Word(table + 0), 1u) << "first row kind";
    ExpectZeros(table, 4, 20, "first row's rectangle");
    EXPECT_EQ((int32_t)Word(table + 20), -1) << "first row cursor";

    std::vector<uint32_t> kinds;
    for (uint32_t row = table; kinds.size() < 512; row += 44) {
        uint32_t kind = Word(row);
        kinds.push_back(kind);
        EXPECT_EQ(Word(row + 40), 0u) << "row " << kinds.size() - 1 << " +40";
        if (kind == 0)
            break;
        ASSERT_LE(kind, 3u) << "row " << kinds.size() - 1;
        if (kind == 2) {
            int32_t cursor = (int32_t)Word(row + 20);
            EXPECT_TRUE(cursor == 1 || cursor == 2 || cursor == 5) << "area cursor " << cursor;
            uint32_t flags = Word(row + 28);
            EXPECT_TRUE(flags == 0x20000000u || flags == 0x20200000u) << std::hex << "flags " << flags;
            uint32_t handler = Word(row + 36);
            EXPECT_TRUE(handler == 0 || IsCode(handler)) << "area handler";
        } else {
            EXPECT_EQ((int32_t)Word(row + 20), -1) << "group row cursor";
        }
    }
    ASSERT_EQ(kinds.back(), 0u) << "no end row within 512 rows";
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds[kinds.size() - 2], 3u) << "the end row follows a group end";
}

INSTANTIATE_TEST_SUITE_P(Gauges, GauLayout, ::testing::ValuesIn(Gauges),
                         [](const ::testing::TestParamInfo<GaugeCase> &info) {
                             return std::string(info.param.label);
                         });

} // namespace
