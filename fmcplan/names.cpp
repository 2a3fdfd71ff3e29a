// Transliteration of source names to the FMC's printable ASCII.
#include "fmcplan/names.h"

#include <cstdint>

namespace fmcplan {

// ASCII for U+00C0 to U+00FF (upper-cased afterwards); "" drops it.
static const char *const Latin1[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", " ", "O", "U", "U", "U", "U", "Y", "TH", "SS",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", " ", "O", "U", "U", "U", "U", "Y", "TH", "Y"};

// A few letters of Latin Extended-A that place names use often.
static const char *extended(uint32_t cp)
{
    if (cp >= 0x100 && cp <= 0x105) return "A";
    if (cp >= 0x106 && cp <= 0x10D) return "C";
    if (cp >= 0x10E && cp <= 0x111) return "D";
    if (cp >= 0x112 && cp <= 0x11B) return "E";
    if (cp >= 0x11C && cp <= 0x123) return "G";
    if (cp >= 0x128 && cp <= 0x131) return "I";
    if (cp >= 0x139 && cp <= 0x142) return "L";
    if (cp >= 0x143 && cp <= 0x148) return "N";
    if (cp >= 0x14C && cp <= 0x151) return "O";
    if (cp == 0x152 || cp == 0x153) return "OE";
    if (cp >= 0x154 && cp <= 0x159) return "R";
    if (cp >= 0x15A && cp <= 0x161) return "S";
    if (cp >= 0x162 && cp <= 0x167) return "T";
    if (cp >= 0x168 && cp <= 0x173) return "U";
    if (cp >= 0x178 && cp <= 0x17E) return cp == 0x178 ? "Y" : "Z";
    if (cp == 0x2018 || cp == 0x2019) return "'";
    if (cp == 0x2013 || cp == 0x2014) return "-";
    return " ";
}

std::string ToPlanText(std::string_view utf8)
{
    std::string out;
    size_t i = 0;
    auto put = [&out](const char *s) {
        for (; *s; ++s) {
            char c = *s;
            if (c >= 'a' && c <= 'z')
                c = (char)(c - 32);
            if (c == '=' || c == '[' || c == ']')
                c = '-';
            if (c == ' ' && (out.empty() || out.back() == ' '))
                continue;
            out += c;
        }
    };
    while (i < utf8.size()) {
        auto c = (uint8_t)utf8[i];
        uint32_t cp = c;
        size_t n = 1;
        if (c >= 0xC0 && c < 0xE0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1Fu) << 6) | ((uint8_t)utf8[i + 1] & 0x3Fu);
            n = 2;
        } else if (c >= 0xE0 && c < 0xF0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0Fu) << 12) | (((uint8_t)utf8[i + 1] & 0x3Fu) << 6) |
                 ((uint8_t)utf8[i + 2] & 0x3Fu);
            n = 3;
        } else if (c >= 0xF0 && i + 3 < utf8.size()) {
            cp = 0x10000;
            n = 4;
        } else if (c >= 0x80) {
            cp = 0xFFFD;
        }
        i += n;
        char one[2] = {(char)cp, 0};
        if (cp >= 0x20 && cp < 0x7F)
            put(one);
        else if (cp >= 0xC0 && cp <= 0xFF)
            put(Latin1[cp - 0xC0]);
        else
            put(extended(cp));
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool IsPlanIdent(std::string_view ident)
{
    if (ident.empty() || ident.size() > 5)
        return false;
    for (char c : ident)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

} // namespace fmcplan
