// Stand-ins for what the plan fuzz target does not take from the gauge: the
// host's fourteen line buffers (each its own heap block of the line's exact
// size, so that a write past a line is caught), the page state, the click,
// the position formatting, and a platform layer that serves the fuzz input
// as the plan file and makes each named block a heap block of exactly the
// size it holds. Owns the fuzz input's view and the line buffers.
#include "tests/fuzz/fuzz_stand_ins.h"

#include <cstdlib>
#include <cstring>

#include "fmc/guidance.h"
#include "fmc/pages.h"
#include "fmc/position_text.h"
#include "fmc/screen.h"
#include "platform/platform.h"
#include "sound/sound_player.h"

const uint8_t *FuzzFile = nullptr;
size_t FuzzFileSize = 0;
int FuzzBlockKind = FUZZ_BLOCK_EXACT;

// ---- Screen state the keys and the element table would own -------------
int32_t FmcPage = PAGE_MENU;
TextElement FmcLineElements[FMC_LINE_COUNT] = {};

void FuzzInstallLines(void)
{
    for (int line = 0; line < FMC_LINE_COUNT; ++line) {
        bool data = line >= 2 && line <= 12 && line % 2 == 0;
        FmcLineElements[line].textLength = data ? 25 : 33;
        FmcLineElements[line].text = (char *)calloc(FmcLineElements[line].textLength + 1, 1);
    }
}

void FormatPositionLines(void) {}
int PositionChangeCount(const HostVariable *, const HostVariable *, const HostVariable *)
{
    return 0;
}
int32_t PlayClick(int32_t) { return 0; }
void ForgetTrackedDistance(void) {}

// ---- Platform ----------------------------------------------------------
bool PlatformMapFile(const char *path, PlatformFileView *view)
{
    memset(view, 0, sizeof *view);
    if (path == nullptr || path[0] == '\0' || FuzzFile == nullptr)
        return false;
    view->size = (uint32_t)FuzzFileSize;
    view->mapping = 1;
    if (FuzzFileSize > 0) {
        unsigned char *copy = (unsigned char *)malloc(FuzzFileSize);
        memcpy(copy, FuzzFile, FuzzFileSize);
        view->bytes = copy;
    }
    return true;
}

void PlatformUnmapFile(PlatformFileView *view)
{
    free((void *)view->bytes);
    memset(view, 0, sizeof *view);
}

bool PlatformOpenSharedBlock(const char *name, uint32_t size, PlatformSharedBlock *block)
{
    memset(block, 0, sizeof *block);
    if (size == 0)
        return false;
    // An existing block of the same name keeps its own size: smaller or
    // larger than asked, holding another plan's bytes.
    uint32_t held = size;
    if (FuzzBlockKind == FUZZ_BLOCK_SMALLER)
        held = size / 2 + 1;
    else if (FuzzBlockKind == FUZZ_BLOCK_LARGER)
        held = size + 64;
    block->bytes = (unsigned char *)malloc(held);
    memset(block->bytes, FuzzBlockKind == FUZZ_BLOCK_EXACT ? 0 : 'Z', held);
    block->size = held;
    block->created = FuzzBlockKind == FUZZ_BLOCK_EXACT;
    strncpy(block->name, name, sizeof block->name - 1);
    return true;
}

// The loader creates its blocks fresh; a name held by another instrument is
// the platform's concern, not the plan readers'.
bool PlatformCreateSharedBlock(const char *name, uint32_t size, PlatformSharedBlock *block)
{
    return PlatformOpenSharedBlock(name, size, block);
}

void PlatformCloseSharedBlock(PlatformSharedBlock *block)
{
    free(block->bytes);
    memset(block, 0, sizeof *block);
}

// The names are the input's lines, raw bytes and all.
int PlatformListFiles(const char *, char (*names)[PLATFORM_MAX_PATH], int maxNames, size_t)
{
    int count = 0;
    size_t start = 0;
    while (count < maxNames && start < FuzzFileSize) {
        size_t end = start;
        while (end < FuzzFileSize && FuzzFile[end] != '\n')
            ++end;
        size_t n = end - start < PLATFORM_MAX_PATH - 1 ? end - start : PLATFORM_MAX_PATH - 1;
        memcpy(names[count], FuzzFile + start, n);
        names[count][n] = '\0';
        ++count;
        start = end + 1;
    }
    return count;
}
