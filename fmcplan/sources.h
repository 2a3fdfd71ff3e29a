// The source formats the tool imports: recognising one by its content, and
// one reader per format (each in its own file), each turning decoded UTF-8
// text into a Route or refusing it with an ImportError that names the file
// and the line.
#pragma once

#include <string>
#include <string_view>

#include "fmcplan/route.h"

namespace fmcplan {

enum class SourceFormat { Unknown, XmlPln, Fs9Pln, Fms, Gpx, Ofp, FmcPlan };

// The name --format uses ("xml-pln", ...; "fmc" for our own plans).
const char *FormatName(SourceFormat format);
// What a person calls it, for messages ("an X-Plane .fms plan").
const char *FormatDescription(SourceFormat format);
SourceFormat FormatFromName(std::string_view name);
// Recognises the format from the text's content, never from a file name.
SourceFormat DetectFormat(std::string_view text);

Route ReadXmlPln(std::string_view text, const std::string &path);
Route ReadFs9Pln(std::string_view text, const std::string &path);
Route ReadFms(std::string_view text, const std::string &path);
Route ReadGpx(std::string_view text, const std::string &path);
Route ReadOfp(std::string_view text, const std::string &path);
// The reader for `format` (not Unknown or FmcPlan).
Route ReadSource(SourceFormat format, std::string_view text, const std::string &path);

// "PATH:LINE: WHY" (or "PATH: WHY" when line is 0), thrown.
[[noreturn]] void Refuse(const std::string &path, int line, const std::string &why);

} // namespace fmcplan
