// Records through which the host (the simulator's panel system) and a gauge
// library find each other: the host's service table, variable records, the
// exported linkage and import table, the gauge header, the element forms and
// the mouse table rows.
//
// The host reads every one of these in place, so on 32-bit Windows they are
// laid out byte for byte as the host expects (little-endian, 32-bit pointers,
// no padding but what is listed). The asserts below pin each size and offset
// there; on 64-bit builds the same declarations are used with native pointers
// and only the pointer-free records keep their asserts.
#pragma once

#include <cstddef>
#include <cstdint>

// Calling convention of every routine that crosses between host and gauge.
#if defined(_WIN32) && defined(__i386__)
#define GAUGE_CALL __stdcall
#else
#define GAUGE_CALL
#endif

#if UINTPTR_MAX == 0xFFFFFFFFu
#define GAUGE_ABI_32BIT 1
#else
#define GAUGE_ABI_32BIT 0
#endif

// A module handle as the host hands it over (a u32 on the real host).
typedef uintptr_t HostHandle;

#pragma pack(push, 4)

// One simulator variable, named by token. The two host words belong to the
// host; `previous` is the gauge's own memory of the value it last acted on.
struct HostVariable {
    uint32_t token;
    uint32_t hostWord[2];
    double value;
    double previous;
};
static_assert(sizeof(HostVariable) == 28, "HostVariable must be 28 bytes");
static_assert(offsetof(HostVariable, value) == 12, "unexpected field offset");
static_assert(offsetof(HostVariable, previous) == 20, "unexpected field offset");

// A free-standing variable record: the records a module keeps on their own
// lie 32 bytes apart.
struct FreeVariable {
    HostVariable var;
    uint32_t pad;
};
static_assert(sizeof(FreeVariable) == 32, "free-standing records lie 32 bytes apart");

struct GaugeHeader;
struct GaugeElementHead;
struct MouseArea;

typedef void(GAUGE_CALL *GaugeRoutine)(void);
typedef void(GAUGE_CALL *GaugeInstallRoutine)(HostHandle module);
typedef void(GAUGE_CALL *GaugeGenerateRoutine)(uint32_t arg);
typedef void(GAUGE_CALL *ModuleRoutine)(void);
typedef int(GAUGE_CALL *AreaHandler)(void *point, uint32_t mouseFlags);
typedef double(GAUGE_CALL *TextValueRoutine)(double value);
typedef double(GAUGE_CALL *IconValueRoutine)(HostVariable *source);

// The host's services, by position. Positions not listed are never called.
typedef void(GAUGE_CALL *ElementService)(GaugeElementHead *root);
typedef void(GAUGE_CALL *InstallElementsService)(GaugeElementHead *root, HostHandle module);
typedef void(GAUGE_CALL *GenerateElementsService)(GaugeElementHead *root, uint32_t arg);
typedef void(GAUGE_CALL *InstallMouseService)(MouseArea *table, GaugeHeader *header, void *image);
typedef void(GAUGE_CALL *MouseService)(MouseArea *table, GaugeHeader *header);
typedef void(GAUGE_CALL *SendKeyEventService)(uint32_t event, uint32_t value);
typedef void(GAUGE_CALL *VariableService)(HostVariable *record);

enum HostServicePosition {
    HOST_QUERY_ELEMENTS = 24,
    HOST_INSTALL_ELEMENTS = 25,
    HOST_INITIALIZE_ELEMENTS = 26,
    HOST_UPDATE_ELEMENTS = 27,
    HOST_GENERATE_ELEMENTS = 28,
    HOST_PLOT_ELEMENTS = 29,
    HOST_KILL_ELEMENTS = 31,
    HOST_INSTALL_MOUSE_AREAS = 32,
    HOST_REGISTER_MOUSE_AREAS = 33,
    HOST_UNREGISTER_MOUSE_AREAS = 34,
    HOST_SEND_KEY_EVENT = 36,
    HOST_BIND_VARIABLE = 38,
    HOST_REFRESH_VARIABLE = 40,
    HOST_SERVICE_COUNT = 48
};

struct HostServices {
    void *unused0[24];
    ElementService QueryElements;                  // 24
    InstallElementsService InstallElements;        // 25
    ElementService InitializeElements;             // 26
    ElementService UpdateElements;                 // 27
    GenerateElementsService GenerateElements;      // 28
    ElementService PlotElements;                   // 29
    void *unused30;
    ElementService KillElements;                   // 31
    InstallMouseService InstallMouseAreas;         // 32
    MouseService RegisterMouseAreas;               // 33
    MouseService UnregisterMouseAreas;             // 34
    void *unused35;
    SendKeyEventService SendKeyEvent;              // 36
    void *unused37;
    VariableService BindVariable;                  // 38
    void *unused39;
    VariableService RefreshVariable;               // 40
    void *unused41[HOST_SERVICE_COUNT - 41];
};
#define HOST_POSITION_OF(field) (offsetof(HostServices, field) / sizeof(void *))
static_assert(HOST_POSITION_OF(QueryElements) == HOST_QUERY_ELEMENTS, "position");
static_assert(HOST_POSITION_OF(InstallElements) == HOST_INSTALL_ELEMENTS, "position");
static_assert(HOST_POSITION_OF(InitializeElements) == HOST_INITIALIZE_ELEMENTS, "position");
static_assert(HOST_POSITION_OF(UpdateElements) == HOST_UPDATE_ELEMENTS, "position");
static_assert(HOST_POSITION_OF(GenerateElements) == HOST_GENERATE_ELEMENTS, "position");
static_assert(HOST_POSITION_OF(PlotElements) == HOST_PLOT_ELEMENTS, "position");
static_assert(HOST_POSITION_OF(KillElements) == HOST_KILL_ELEMENTS, "position");
static_assert(HOST_POSITION_OF(InstallMouseAreas) == HOST_INSTALL_MOUSE_AREAS, "position");
static_assert(HOST_POSITION_OF(RegisterMouseAreas) == HOST_REGISTER_MOUSE_AREAS, "position");
static_assert(HOST_POSITION_OF(UnregisterMouseAreas) == HOST_UNREGISTER_MOUSE_AREAS, "position");
static_assert(HOST_POSITION_OF(SendKeyEvent) == HOST_SEND_KEY_EVENT, "position");
static_assert(HOST_POSITION_OF(BindVariable) == HOST_BIND_VARIABLE, "position");
static_assert(HOST_POSITION_OF(RefreshVariable) == HOST_REFRESH_VARIABLE, "position");
static_assert(sizeof(HostServices) == HOST_SERVICE_COUNT * sizeof(void *), "no gaps");

// Exported `Linkage`: how the host finds the module's gauges.
#define LINKAGE_WORD 0x13u
struct ModuleLinkage {
    uint32_t word;
    ModuleRoutine moduleOpen;
    ModuleRoutine moduleClose;
    uint32_t reserved[3];
    GaugeHeader *gauges[2]; // one header, then null
};

// Exported `ImportTable`: (id, pointer) pairs ended by two zeros. The host
// stores its HostServices address in the entry with id 0x0F.
#define IMPORT_HOST_SERVICES 0x0Fu
struct ImportEntry {
    uint32_t id;
    HostServices *services;
};
struct ModuleImportTable {
    ImportEntry entries[2];
};

#define GAUGE_HEADER_VERSION 0x262u
#define GAUGE_HEADER_WORD_44 140u
#define GAUGE_HEADER_HOST_WORDS 8
struct GaugeHeader {
    uint32_t version;
    const char *name;
    GaugeElementHead **rootElement;
    GaugeRoutine query;
    GaugeInstallRoutine install;
    GaugeRoutine initialize;
    GaugeRoutine update;
    GaugeGenerateRoutine generate;
    GaugeRoutine draw;
    GaugeRoutine kill;
    uint32_t word40;
    uint32_t word44;
    uint32_t hostWords[GAUGE_HEADER_HOST_WORDS]; // zero in the module, the host's
};

// Element kinds and the one two-word list every listed element points to.
enum ElementKind { ELEMENT_STATIC_IMAGE = 0, ELEMENT_TEXT = 2, ELEMENT_ICON = 4 };
#define TEXT_ELEMENT_RESOURCE 0xFFFFFFFFu
struct PairEntry {
    uint32_t first;
    uint32_t second;
};

// The 60-byte head that every element starts with.
struct GaugeElementHead {
    uint32_t kind;
    uint32_t resourceId;
    int32_t x;
    int32_t y;
    uint32_t hostWords16[4];
    GaugeHeader *header;
    uint32_t hostWord36;
    GaugeElementHead **children; // root only: null-terminated list
    const PairEntry *pairList;   // the module's (1, 3) list, or null
    uint32_t drawFlags;
    uint32_t word52;
    uint32_t word56;
};

struct StaticImageElement {
    GaugeElementHead head;
    void *image; // set by the host during InstallElements
    uint32_t zero64[4];
};

// A static image the gauge draws itself. With the draw flag below in its
// head, the host gives the element, during InstallElements, a 32-bit bitmap
// of its background bitmap's size (a DIB section on the simulator) and
// describes it in the image record that the element's first image pointer
// (byte 60) points to; the gauge writes the pixels through that record. The
// host shows the pixels as they stood when it last plotted the element: after
// drawing, the gauge clears the on-screen bit in the head's flags, and the
// host plots the element again at its next draw and sets the bit once more.
#define IMAGE_CREATE_DIBSECTION 0x00040000u
#define IMAGE_ON_SCREEN 0x40000000u

// The host's record of an element's bitmap (its `final` image).
struct HostImage {
    uint32_t flags;
    int32_t width;  // pixels
    int32_t height; // pixels
    int32_t pitch;  // bytes from one row to the next, top row first
    uint32_t *pixels; // 0x00RRGGBB each; null when the host made no bitmap
    uint32_t hostWords[3];
};

// The static image element with the fields a self-drawn image uses: the
// image set (the final image first, then four more the host may fill), the
// host's save buffer, and the bitmap's device context and surface as the
// simulator hands them to GDI drawing (simhost leaves both null; the gauge
// uses the image record only).
struct DrawnImageElement {
    GaugeElementHead head;
    HostImage *image; // the final image, set by the host during InstallElements
    void *imageSet[4];
    void *saveBuffer;
    void *deviceContext;
    void *surface;
};

struct TripleEntry {
    uint32_t a;
    uint32_t b;
    uint32_t c;
};

#define FONT_FACE_SIZE 32
struct TextElement {
    GaugeElementHead head;
    HostVariable sources[3]; // token 0 marks an empty slot
    uint32_t hostWords144[9];
    TextValueRoutine valueRoutine;
    char *text; // set by InstallElements; the line's text is written through it
    uint32_t word188;
    uint32_t width;
    uint32_t height;
    uint32_t word200;
    uint32_t word204;
    uint32_t textColour; // 0x00BBGGRR
    uint32_t backgroundColour;
    uint32_t highlightColour;
    uint32_t zero220[7];
    char fontFace[FONT_FACE_SIZE];
    uint32_t fontWeight;
    uint32_t charSet;
    uint32_t formatFlags;
    uint32_t textLength;
    int16_t highlightStart;
    int16_t highlightEnd;
    const TripleEntry *tripleList;
    uint32_t zero304[2];
};

struct IconElement {
    GaugeElementHead head;
    HostVariable source; // token 0 when the state comes from module state only
    IconValueRoutine valueRoutine;
    uint32_t zero92[5];
    uint32_t stateCount; // state k is drawn with resource id + 3k
    uint32_t zero116[5];
};

// One row of a mouse table.
enum MouseRowKind { MOUSE_END = 0, MOUSE_GROUP_START = 1, MOUSE_AREA = 2, MOUSE_GROUP_END = 3 };
#define MOUSE_PUSH 0x20000000u
#define MOUSE_TURN 0x20200000u
struct MouseArea {
    uint32_t kind;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t cursor;
    uint32_t helpId;
    uint32_t mouseFlags;
    uint32_t event;
    AreaHandler handler;
    uint32_t word40;
};

#pragma pack(pop)

// Pointer-free records keep their layout everywhere; the rest is pinned where
// pointers are 32 bits, which is where the host reads them.
static_assert(sizeof(PairEntry) == 8, "unexpected size");
static_assert(sizeof(TripleEntry) == 12, "unexpected size");
#if GAUGE_ABI_32BIT
static_assert(sizeof(ModuleLinkage) == 32, "Linkage must be 32 bytes");
static_assert(offsetof(ModuleLinkage, moduleOpen) == 4, "unexpected field offset");
static_assert(offsetof(ModuleLinkage, moduleClose) == 8, "unexpected field offset");
static_assert(offsetof(ModuleLinkage, reserved) == 12, "unexpected field offset");
static_assert(offsetof(ModuleLinkage, gauges) == 24, "unexpected field offset");
static_assert(sizeof(ImportEntry) == 8, "unexpected size");
static_assert(sizeof(ModuleImportTable) == 16, "unexpected size");
static_assert(offsetof(GaugeHeader, name) == 4, "unexpected field offset");
static_assert(offsetof(GaugeHeader, rootElement) == 8, "unexpected field offset");
static_assert(offsetof(GaugeHeader, query) == 12, "unexpected field offset");
static_assert(offsetof(GaugeHeader, install) == 16, "unexpected field offset");
static_assert(offsetof(GaugeHeader, initialize) == 20, "unexpected field offset");
static_assert(offsetof(GaugeHeader, update) == 24, "unexpected field offset");
static_assert(offsetof(GaugeHeader, generate) == 28, "unexpected field offset");
static_assert(offsetof(GaugeHeader, draw) == 32, "unexpected field offset");
static_assert(offsetof(GaugeHeader, kill) == 36, "unexpected field offset");
static_assert(offsetof(GaugeHeader, word40) == 40, "unexpected field offset");
static_assert(offsetof(GaugeHeader, word44) == 44, "unexpected field offset");
static_assert(offsetof(GaugeHeader, hostWords) == 48, "unexpected field offset");
static_assert(sizeof(GaugeElementHead) == 60, "element head must be 60 bytes");
static_assert(offsetof(GaugeElementHead, resourceId) == 4, "unexpected field offset");
static_assert(offsetof(GaugeElementHead, x) == 8, "unexpected field offset");
static_assert(offsetof(GaugeElementHead, y) == 12, "unexpected field offset");
static_assert(offsetof(GaugeElementHead, hostWords16) == 16, "unexpected field offset");
static_assert(offsetof(GaugeElementHead, header) == 32, "unexpected field offset");
static_assert(offsetof(GaugeElementHead, hostWord36) == 36, "unexpected field offset");
static_assert(offsetof(GaugeElementHead, children) == 40, "unexpected field offset");
static_assert(offsetof(GaugeElementHead, pairList) == 44, "unexpected field offset");
static_assert(offsetof(GaugeElementHead, drawFlags) == 48, "unexpected field offset");
static_assert(offsetof(GaugeElementHead, word52) == 52, "unexpected field offset");
static_assert(offsetof(GaugeElementHead, word56) == 56, "unexpected field offset");
static_assert(sizeof(StaticImageElement) == 80, "static image must be 80 bytes");
static_assert(offsetof(StaticImageElement, image) == 60, "unexpected field offset");
static_assert(sizeof(HostImage) == 32, "image record must be 32 bytes");
static_assert(offsetof(HostImage, width) == 4, "unexpected field offset");
static_assert(offsetof(HostImage, height) == 8, "unexpected field offset");
static_assert(offsetof(HostImage, pitch) == 12, "unexpected field offset");
static_assert(offsetof(HostImage, pixels) == 16, "unexpected field offset");
static_assert(sizeof(DrawnImageElement) == 92, "drawn image must be 92 bytes");
static_assert(offsetof(DrawnImageElement, image) == 60, "same place as a static image's");
static_assert(offsetof(DrawnImageElement, imageSet) == 64, "unexpected field offset");
static_assert(offsetof(DrawnImageElement, saveBuffer) == 80, "unexpected field offset");
static_assert(offsetof(DrawnImageElement, deviceContext) == 84, "unexpected field offset");
static_assert(offsetof(DrawnImageElement, surface) == 88, "unexpected field offset");
static_assert(sizeof(TextElement) == 312, "text element must be 312 bytes");
static_assert(offsetof(TextElement, sources) == 60, "unexpected field offset");
static_assert(offsetof(TextElement, sources) + sizeof(HostVariable) == 88, "second source");
static_assert(offsetof(TextElement, sources) + 2 * sizeof(HostVariable) == 116, "third source");
static_assert(offsetof(TextElement, hostWords144) == 144, "unexpected field offset");
static_assert(offsetof(TextElement, valueRoutine) == 180, "unexpected field offset");
static_assert(offsetof(TextElement, text) == 184, "unexpected field offset");
static_assert(offsetof(TextElement, word188) == 188, "unexpected field offset");
static_assert(offsetof(TextElement, width) == 192, "unexpected field offset");
static_assert(offsetof(TextElement, height) == 196, "unexpected field offset");
static_assert(offsetof(TextElement, word200) == 200, "unexpected field offset");
static_assert(offsetof(TextElement, textColour) == 208, "unexpected field offset");
static_assert(offsetof(TextElement, backgroundColour) == 212, "unexpected field offset");
static_assert(offsetof(TextElement, highlightColour) == 216, "unexpected field offset");
static_assert(offsetof(TextElement, zero220) == 220, "unexpected field offset");
static_assert(offsetof(TextElement, fontFace) == 248, "unexpected field offset");
static_assert(offsetof(TextElement, fontWeight) == 280, "unexpected field offset");
static_assert(offsetof(TextElement, charSet) == 284, "unexpected field offset");
static_assert(offsetof(TextElement, formatFlags) == 288, "unexpected field offset");
static_assert(offsetof(TextElement, textLength) == 292, "unexpected field offset");
static_assert(offsetof(TextElement, highlightStart) == 296, "unexpected field offset");
static_assert(offsetof(TextElement, highlightEnd) == 298, "unexpected field offset");
static_assert(offsetof(TextElement, tripleList) == 300, "unexpected field offset");
static_assert(offsetof(TextElement, zero304) == 304, "unexpected field offset");
static_assert(sizeof(IconElement) == 136, "icon element must be 136 bytes");
static_assert(offsetof(IconElement, source) == 60, "unexpected field offset");
static_assert(offsetof(IconElement, valueRoutine) == 88, "unexpected field offset");
static_assert(offsetof(IconElement, zero92) == 92, "unexpected field offset");
static_assert(offsetof(IconElement, stateCount) == 112, "unexpected field offset");
static_assert(sizeof(MouseArea) == 44, "mouse row must be 44 bytes");
static_assert(offsetof(MouseArea, x) == 4, "unexpected field offset");
static_assert(offsetof(MouseArea, cursor) == 20, "unexpected field offset");
static_assert(offsetof(MouseArea, helpId) == 24, "unexpected field offset");
static_assert(offsetof(MouseArea, mouseFlags) == 28, "unexpected field offset");
static_assert(offsetof(MouseArea, event) == 32, "unexpected field offset");
static_assert(offsetof(MouseArea, handler) == 36, "unexpected field offset");
static_assert(offsetof(MouseArea, word40) == 40, "unexpected field offset");
static_assert(sizeof(HostServices) == 4 * HOST_SERVICE_COUNT, "4-byte positions");
#endif
