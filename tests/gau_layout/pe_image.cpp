// Reads a PE32 image file as raw bytes; see pe_image.h. No state of its own.
#include "pe_image.h"

#include <cstring>
#include <fstream>
#include <iterator>

// Little-endian reads at a file offset, bounds-checked against the file.
static bool file_bytes(const PeImage &image, uint64_t offset, void *out, uint64_t count)
{
    if (offset + count > image.file.size())
        return false;
    memcpy(out, image.file.data() + offset, count);
    return true;
}

static uint16_t u16_at(const PeImage &image, uint64_t offset, bool *ok)
{
    uint8_t b[2] = {0, 0};
    *ok = file_bytes(image, offset, b, 2) && *ok;
    return (uint16_t)(b[0] | b[1] << 8);
}

static uint32_t u32_at(const PeImage &image, uint64_t offset, bool *ok)
{
    uint8_t b[4] = {0, 0, 0, 0};
    *ok = file_bytes(image, offset, b, 4) && *ok;
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

static bool image_u32(const PeImage &image, uint32_t rva, uint32_t *value)
{
    uint8_t b[4];
    if (!PeRead(image, rva, b, 4))
        return false;
    *value = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    return true;
}

// A zero-terminated text at `rva`, at most 255 characters.
static bool image_text(const PeImage &image, uint32_t rva, std::string *text)
{
    text->clear();
    for (uint32_t i = 0; i < 256; ++i) {
        char c;
        if (!PeRead(image, rva + i, &c, 1))
            return false;
        if (c == '\0')
            return true;
        text->push_back(c);
    }
    return false;
}

static bool fail(std::string *error, const std::string &why)
{
    *error = why;
    return false;
}

static bool read_exports(PeImage *image, uint32_t directory, std::string *error)
{
    uint32_t count = 0, functions = 0, names = 0, ordinals = 0;
    if (!image_u32(*image, directory + 24, &count) || !image_u32(*image, directory + 28, &functions) ||
        !image_u32(*image, directory + 32, &names) || !image_u32(*image, directory + 36, &ordinals))
        return fail(error, "export directory outside the image");
    if (count > 4096)
        return fail(error, "implausible export count");
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameRva = 0, functionRva = 0;
        uint8_t ordinal[2];
        if (!image_u32(*image, names + 4 * i, &nameRva) || !PeRead(*image, ordinals + 2 * i, ordinal, 2))
            return fail(error, "export name table outside the image");
        uint32_t index = (uint32_t)(ordinal[0] | ordinal[1] << 8);
        PeExport entry;
        if (!image_text(*image, nameRva, &entry.name) ||
            !image_u32(*image, functions + 4 * index, &functionRva))
            return fail(error, "export entry outside the image");
        entry.rva = functionRva;
        image->exports.push_back(entry);
    }
    return true;
}

bool PeLoad(const std::string &path, PeImage *image, std::string *error)
{
    *image = PeImage();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(error, "cannot open " + path);
    image->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

    bool ok = true;
    if (image->file.size() < 64 || image->file[0] != 'M' || image->file[1] != 'Z')
        return fail(error, "no MZ header");
    uint32_t pe = u32_at(*image, 0x3C, &ok);
    char signature[4] = {0, 0, 0, 0};
    if (!file_bytes(*image, pe, signature, 4) || memcmp(signature, "PE\0\0", 4) != 0)
        return fail(error, "no PE signature");
    uint64_t coff = (uint64_t)pe + 4;
    image->machine = u16_at(*image, coff, &ok);
    uint16_t sectionCount = u16_at(*image, coff + 2, &ok);
    image->symbolTable = u32_at(*image, coff + 8, &ok);
    image->symbolCount = u32_at(*image, coff + 12, &ok);
    uint16_t optionalSize = u16_at(*image, coff + 16, &ok);
    image->characteristics = u16_at(*image, coff + 18, &ok);
    uint64_t optional = coff + 20;
    image->optionalMagic = u16_at(*image, optional, &ok);
    if (!ok || image->optionalMagic != PE_OPTIONAL_PE32 || optionalSize < 96 + 8)
        return fail(error, "not a PE32 optional header");
    image->imageBase = u32_at(*image, optional + 28, &ok);
    uint32_t directoryCount = u32_at(*image, optional + 92, &ok);
    uint32_t exportRva = directoryCount > 0 ? u32_at(*image, optional + 96, &ok) : 0;

    uint64_t table = optional + optionalSize;
    for (uint16_t i = 0; i < sectionCount; ++i) {
        uint64_t at = table + 40ull * i;
        char name[9] = {0};
        if (!file_bytes(*image, at, name, 8))
            return fail(error, "section table outside the file");
        PeSection section;
        section.name = name;
        section.virtualSize = u32_at(*image, at + 8, &ok);
        section.virtualAddress = u32_at(*image, at + 12, &ok);
        section.rawSize = u32_at(*image, at + 16, &ok);
        section.rawOffset = u32_at(*image, at + 20, &ok);
        section.characteristics = u32_at(*image, at + 36, &ok);
        if (!ok || (uint64_t)section.rawOffset + section.rawSize > image->file.size())
            return fail(error, "section data outside the file");
        image->sections.push_back(section);
    }
    if (!ok)
        return fail(error, "truncated headers");
    if (exportRva != 0 && !read_exports(image, exportRva, error))
        return false;
    return true;
}

const PeSection *PeSectionAt(const PeImage &image, uint32_t rva)
{
    for (const PeSection &s : image.sections) {
        uint32_t span = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
        if (rva >= s.virtualAddress && rva - s.virtualAddress < span)
            return &s;
    }
    return nullptr;
}

bool PeRead(const PeImage &image, uint32_t rva, void *out, uint32_t count)
{
    uint8_t *bytes = (uint8_t *)out;
    for (uint32_t i = 0; i < count; ++i) {
        const PeSection *s = PeSectionAt(image, rva + i);
        if (s == nullptr)
            return false;
        uint32_t within = rva + i - s->virtualAddress;
        bytes[i] = within < s->rawSize ? image.file[s->rawOffset + within] : 0;
    }
    return true;
}

bool PeRvaOf(const PeImage &image, uint32_t address, uint32_t *rva)
{
    if (address < image.imageBase)
        return false;
    *rva = address - image.imageBase;
    return PeSectionAt(image, *rva) != nullptr;
}

bool PeFindSymbol(const PeImage &image, const std::string &name, uint32_t *rva)
{
    if (image.symbolTable == 0)
        return false;
    uint64_t strings = image.symbolTable + 18ull * image.symbolCount;
    for (uint32_t i = 0; i < image.symbolCount; ++i) {
        uint64_t at = image.symbolTable + 18ull * i;
        uint8_t record[18];
        if (!file_bytes(image, at, record, 18))
            return false;
        std::string symbol;
        uint32_t zeros = (uint32_t)(record[0] | record[1] << 8 | record[2] << 16 | record[3] << 24);
        if (zeros == 0) {
            uint32_t offset = (uint32_t)(record[4] | record[5] << 8 | record[6] << 16 | record[7] << 24);
            for (uint64_t p = strings + offset; p < image.file.size() && image.file[p] != 0; ++p)
                symbol.push_back((char)image.file[p]);
        } else {
            symbol.assign((const char *)record, strnlen((const char *)record, 8));
        }
        int16_t section = (int16_t)(record[12] | record[13] << 8);
        if (symbol == name && section > 0 && (size_t)section <= image.sections.size()) {
            uint32_t value = (uint32_t)(record[8] | record[9] << 8 | record[10] << 16 | record[11] << 24);
            *rva = image.sections[section - 1].virtualAddress + value;
            return true;
        }
        i += record[17]; // skip the auxiliary records
    }
    return false;
}
