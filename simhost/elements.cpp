// The host's part of a gauge's element tree: install (buffers, image
// blocks, variable binding), update (source refresh, value routines,
// re-rendering) and kill. State: the ElementTree of each gauge.
#include "simhost/elements.h"

#include <cmath>
#include <cstring>

#include "simhost/output.h"
#include "simhost/variables.h"

// Words in each static image's block: the host's picture of the image. Only
// its address matters to the gauges (the root's + 4 goes to the mouse table).
static const size_t ImageBlockWords = 4;

std::string TextOfBuffer(const char *buffer, uint32_t length)
{
    if (buffer == nullptr)
        return std::string();
    size_t n = 0;
    while (n < length && buffer[n] != '\0')
        ++n;
    return std::string(buffer, n);
}

int64_t IconStateOf(double result)
{
    if (!std::isfinite(result) || result <= -2147483649.0 || result >= 2147483648.0)
        return -1;
    return (int64_t)result;
}

void *ElementTree::rootImage() const
{
    if (root_ == nullptr || root_->kind != ELEMENT_STATIC_IMAGE)
        return nullptr;
    return ((StaticImageElement *)root_)->image;
}

// The largest bitmap simhost makes for a self-drawn image, a side.
static const int MaxDrawnSide = 4096;

void ElementTree::Install(GaugeElementHead *root, const VariableStore &variables,
                          const BitmapSizeOf &sizeOf)
{
    if (installed_)
        HostFault("InstallElements called twice without KillElements");
    if (root == nullptr)
        HostFault("InstallElements got no root element");
    entries.clear();
    texts.clear();
    icons.clear();
    drawn.clear();
    images_.clear();
    root_ = root;

    std::vector<GaugeElementHead *> order{root};
    if (root->children != nullptr)
        for (size_t i = 0; root->children[i] != nullptr; ++i) {
            if (order.size() >= MaxElements)
                HostFault("the element tree has more than " + std::to_string(MaxElements) +
                          " elements or no end to its child list");
            order.push_back(root->children[i]);
        }

    for (size_t i = 0; i < order.size(); ++i) {
        GaugeElementHead *head = order[i];
        TreeEntry entry{head, -1, -1};
        switch (head->kind) {
        case ELEMENT_STATIC_IMAGE: {
            int width = 0, height = 0;
            if ((head->drawFlags & IMAGE_CREATE_DIBSECTION) != 0 && sizeOf &&
                sizeOf(head->resourceId, &width, &height) && width > 0 && height > 0 &&
                width <= MaxDrawnSide && height <= MaxDrawnSide) {
                DrawnImage image;
                image.element = (DrawnImageElement *)head;
                image.width = width;
                image.height = height;
                image.pixels.assign((size_t)width * (size_t)height, 0);
                image.shown = image.pixels;
                image.record = std::make_unique<HostImage>();
                *image.record = HostImage{0, width, height, width * 4, image.pixels.data(), {0, 0, 0}};
                image.element->image = image.record.get();
                entry.drawn = (int)drawn.size();
                drawn.push_back(std::move(image));
                break;
            }
            images_.push_back(std::make_unique<uint32_t[]>(ImageBlockWords));
            ((StaticImageElement *)head)->image = images_.back().get();
            break;
        }
        case ELEMENT_TEXT: {
            auto *text = (TextElement *)head;
            if (text->textLength > MaxTextLength)
                HostFault("text element " + std::to_string(texts.size()) + " asks for " +
                          std::to_string(text->textLength) + " characters (at most " +
                          std::to_string(MaxTextLength) + ")");
            TextLine line;
            line.element = text;
            line.buffer = std::make_unique<char[]>(text->textLength + 1); // zeroed
            text->text = line.buffer.get();
            for (HostVariable &source : text->sources)
                if (source.token != 0)
                    variables.Bind(&source);
            entry.text = (int)texts.size();
            texts.push_back(std::move(line));
            break;
        }
        case ELEMENT_ICON: {
            auto *icon = (IconElement *)head;
            if (icon->source.token != 0)
                variables.Bind(&icon->source);
            entry.icon = (int)icons.size();
            icons.push_back(IconLine{icon, 0});
            break;
        }
        default:
            HostFault("element " + std::to_string(i) + " has the unknown kind " +
                      std::to_string(head->kind));
        }
        entries.push_back(entry);
    }
    installed_ = true;
}

void ElementTree::Update(const VariableStore &variables)
{
    if (!installed_)
        HostFault("UpdateElements called before InstallElements or after KillElements");
    for (TextLine &line : texts) {
        TextElement *text = line.element;
        for (HostVariable &source : text->sources)
            if (source.token != 0)
                variables.Refresh(&source);
        // An element without a routine is rendered every update.
        bool changed = true;
        if (text->valueRoutine != nullptr) {
            double argument = text->sources[0].token != 0 ? text->sources[0].value : 0.0;
            double result = text->valueRoutine(argument);
            changed = !line.rendered || std::memcmp(&result, &line.lastResult, sizeof result) != 0;
            line.lastResult = result;
        }
        if (changed) {
            line.shown = TextOfBuffer(line.buffer.get(), text->textLength);
            line.highlightStart = text->highlightStart;
            line.highlightEnd = text->highlightEnd;
            line.rendered = true;
        }
    }
    for (IconLine &line : icons) {
        IconElement *icon = line.element;
        if (icon->source.token != 0)
            variables.Refresh(&icon->source);
        if (icon->valueRoutine != nullptr)
            line.state = IconStateOf(icon->valueRoutine(&icon->source));
    }
}

void ElementTree::Plot()
{
    for (DrawnImage &image : drawn) {
        uint32_t &flags = image.element->head.drawFlags;
        if ((flags & IMAGE_ON_SCREEN) != 0)
            continue;
        // A plain copy into the bitmap of the last plot, the same size but
        // the first time (in a sanitized build the vector's assignment went
        // through a slow memmove and cost as much as the gauge's drawing).
        if (image.shown.size() == image.pixels.size())
            memcpy(image.shown.data(), image.pixels.data(), image.pixels.size() * sizeof(uint32_t));
        else
            image.shown = image.pixels;
        image.plots += 1;
        flags |= IMAGE_ON_SCREEN;
    }
}

void ElementTree::Kill()
{
    if (!installed_)
        HostFault("KillElements called before InstallElements or twice");
    for (TreeEntry &entry : entries) {
        if (entry.head->kind == ELEMENT_STATIC_IMAGE)
            ((StaticImageElement *)entry.head)->image = nullptr;
        else if (entry.head->kind == ELEMENT_TEXT)
            ((TextElement *)entry.head)->text = nullptr;
    }
    for (TextLine &line : texts)
        line.buffer.reset();
    images_.clear();
    // The records and pixels go; what was plotted stays for a last picture.
    for (DrawnImage &image : drawn) {
        image.record.reset();
        image.pixels.clear();
    }
    installed_ = false;
}
