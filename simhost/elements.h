// A gauge's element tree as the host keeps it: the elements in drawing order
// (the root, then its children), each text element's buffer and what was
// last rendered from it, each icon's last state, and the host's part of
// installing, updating and killing the tree. State: one ElementTree per
// gauge, owning the text buffers and image blocks it hands to the gauge.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/gauge_abi.h"

class VariableStore;

// The most elements, and the longest text, simhost accepts from a gauge;
// more is a gauge fault.
constexpr size_t MaxElements = 1024;
constexpr uint32_t MaxTextLength = 4096;

struct TextLine {
    TextElement *element = nullptr;
    std::unique_ptr<char[]> buffer; // textLength + 1 bytes, while installed
    bool rendered = false;          // rendered at least once
    double lastResult = 0.0;        // what the value routine last returned
    std::string shown;              // the text as last rendered
    int16_t highlightStart = 0, highlightEnd = 0; // the span as last rendered
};

struct IconLine {
    IconElement *element = nullptr;
    int64_t state = 0; // the last state the value routine gave
};

// A static image the gauge draws itself: the host's image record and the
// bitmap it describes, and the pixels as the host last plotted them.
struct DrawnImage {
    DrawnImageElement *element = nullptr;
    std::unique_ptr<HostImage> record;
    std::vector<uint32_t> pixels; // what the gauge writes, 0x00RRGGBB
    std::vector<uint32_t> shown;  // what the host plotted last
    int width = 0, height = 0;
    uint64_t plots = 0; // how often the host plotted new pixels
};

struct TreeEntry {
    GaugeElementHead *head;
    int text = -1;  // index in texts, for a text element
    int icon = -1;  // index in icons, for an icon element
    int drawn = -1; // index in drawn, for a self-drawn static image
};

// The size of a bitmap resource of the gauge; false when it has none.
using BitmapSizeOf = std::function<bool(uint32_t id, int *width, int *height)>;

class ElementTree {
public:
    // Walks the tree from `root`, gives every text element a zeroed buffer
    // and every static image an image block, and binds the source variables.
    // A malformed tree (an unknown kind, too many elements, an oversized
    // text) is a gauge fault.
    // A static image whose flags ask for a bitmap of its own gets one of its
    // bitmap's size (from `sizeOf`), black, described by a HostImage record.
    void Install(GaugeElementHead *root, const VariableStore &variables,
                 const BitmapSizeOf &sizeOf = BitmapSizeOf());
    // The host's plot: a self-drawn image whose on-screen bit the gauge
    // cleared shows its pixels from now on, and the bit is set again.
    void Plot();
    // Refreshes source variables, calls value routines, re-renders the text
    // elements whose routine result changed (and all on the first update).
    void Update(const VariableStore &variables);
    // Releases the buffers and image blocks and clears the gauge's pointers
    // to them, leaving the records as they were in the library.
    void Kill();

    bool installed() const { return installed_; }
    GaugeElementHead *root() const { return root_; }
    // The image block of the root: InstallMouseAreas receives it + 4.
    void *rootImage() const;

    std::vector<TreeEntry> entries;
    std::vector<TextLine> texts;
    std::vector<IconLine> icons;
    std::vector<DrawnImage> drawn;

private:
    bool installed_ = false;
    GaugeElementHead *root_ = nullptr;
    std::vector<std::unique_ptr<uint32_t[]>> images_;
};

// The text of a buffer: at most `length` bytes, up to the first zero.
std::string TextOfBuffer(const char *buffer, uint32_t length);

// A value routine's result as a whole state number: the fraction dropped
// toward zero; -1 for a result that is not a number or out of range.
int64_t IconStateOf(double result);
