// Splitting source text into lines (LF or CR LF, a last line without its
// newline included) and lines into fields.
#pragma once

#include <string_view>
#include <vector>

namespace fmcplan {

struct TextLine {
    int number; // 1-based
    std::string_view text; // without its line end, trailing blanks removed
};

std::vector<TextLine> SplitLines(std::string_view text);
// The text without the blanks, tabs and line ends around it.
std::string_view TrimBlanks(std::string_view text);
// Fields separated by runs of blanks or tabs.
std::vector<std::string_view> SplitBlanks(std::string_view line);
// Fields separated by `separator`, each trimmed of blanks.
std::vector<std::string_view> SplitTrimmed(std::string_view line, char separator);

} // namespace fmcplan
