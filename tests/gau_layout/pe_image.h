// Reads a 32-bit Windows image file (PE32) as raw bytes: its headers, section
// table, export names and COFF symbol table, and the little-endian words at
// any address inside the image. Knows nothing of the gauges' own records.
// Owns nothing but the file's bytes, held by the PeImage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PeSection {
    std::string name;
    uint32_t virtualAddress;
    uint32_t virtualSize;
    uint32_t rawSize;
    uint32_t rawOffset;
    uint32_t characteristics;
};

struct PeExport {
    std::string name;
    uint32_t rva;
};

struct PeImage {
    std::vector<uint8_t> file;
    uint16_t machine = 0;
    uint16_t characteristics = 0;
    uint16_t optionalMagic = 0;
    uint32_t imageBase = 0;
    std::vector<PeSection> sections;
    std::vector<PeExport> exports;
    uint32_t symbolTable = 0; // file offset of the COFF symbol table, 0 when stripped
    uint32_t symbolCount = 0;
};

#define PE_MACHINE_I386 0x14Cu
#define PE_FILE_DLL 0x2000u
#define PE_OPTIONAL_PE32 0x10Bu
#define PE_SECTION_EXECUTE 0x20000000u

// Reads and checks the file. Returns false with a reason when it is not a
// well-formed PE32 image (every table it reads must lie inside the file).
bool PeLoad(const std::string &path, PeImage *image, std::string *error);

// The section that holds `rva`, or null.
const PeSection *PeSectionAt(const PeImage &image, uint32_t rva);

// Reads `count` bytes at `rva`. Bytes past a section's file data (its
// zero-filled tail) read as 0. False when any byte lies outside every section.
bool PeRead(const PeImage &image, uint32_t rva, void *out, uint32_t count);

// The RVA of an absolute address (a pointer stored in the image, valid for
// the image's preferred base), or false when it does not fall inside the image.
bool PeRvaOf(const PeImage &image, uint32_t address, uint32_t *rva);

// The RVA of a symbol of the COFF symbol table by its exact name (with the
// i386 leading underscore), or false when there is none.
bool PeFindSymbol(const PeImage &image, const std::string &name, uint32_t *rva);
