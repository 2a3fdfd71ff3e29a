// Recognising a source's format from its content: the XML ones by their root
// element, the INI .pln by its [flightplan] section, X-Plane's by its first
// two lines, our own plans by their [WAYPOINTS] section.
#include "fmcplan/sources.h"

#include <cctype>

namespace fmcplan {

const char *FormatName(SourceFormat format)
{
    switch (format) {
    case SourceFormat::XmlPln: return "xml-pln";
    case SourceFormat::Fs9Pln: return "fs9-pln";
    case SourceFormat::Fms: return "fms";
    case SourceFormat::Gpx: return "gpx";
    case SourceFormat::Ofp: return "ofp";
    case SourceFormat::FmcPlan: return "fmc";
    case SourceFormat::Unknown: break;
    }
    return "unknown";
}

const char *FormatDescription(SourceFormat format)
{
    switch (format) {
    case SourceFormat::XmlPln: return "an FSX/Prepar3D/MSFS XML .pln plan";
    case SourceFormat::Fs9Pln: return "an FS2004 .pln plan";
    case SourceFormat::Fms: return "an X-Plane .fms plan";
    case SourceFormat::Gpx: return "a GPX file";
    case SourceFormat::Ofp: return "a SimBrief XML flight plan";
    case SourceFormat::FmcPlan: return "an FMC plan";
    case SourceFormat::Unknown: break;
    }
    return "no known plan format";
}

SourceFormat FormatFromName(std::string_view name)
{
    for (auto f : {SourceFormat::XmlPln, SourceFormat::Fs9Pln, SourceFormat::Fms,
                   SourceFormat::Gpx, SourceFormat::Ofp})
        if (name == FormatName(f))
            return f;
    return SourceFormat::Unknown;
}

static bool contains_nocase(std::string_view text, std::string_view what)
{
    if (what.size() > text.size())
        return false;
    for (size_t i = 0; i + what.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < what.size() &&
               std::tolower((unsigned char)text[i + k]) == std::tolower((unsigned char)what[k]))
            ++k;
        if (k == what.size())
            return true;
    }
    return false;
}

// The first element's name of an XML text, past the declaration and comments.
static std::string_view root_element(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        if (open == std::string_view::npos || open + 1 >= text.size())
            return {};
        char next = text[open + 1];
        if (next == '?' || next == '!') {
            size_t close = text.find('>', open);
            if (text.substr(open, 4) == "<!--")
                close = text.find("-->", open);
            if (close == std::string_view::npos)
                return {};
            i = close + 1;
            continue;
        }
        size_t end = open + 1;
        while (end < text.size() && !std::isspace((unsigned char)text[end]) && text[end] != '>' &&
               text[end] != '/')
            ++end;
        return text.substr(open + 1, end - open - 1);
    }
    return {};
}

// The n-th non-blank line (from 0), trimmed; empty when there is none.
static std::string_view nth_line(std::string_view text, int n)
{
    size_t pos = 0;
    int index = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        while (!line.empty() && std::isspace((unsigned char)line.back()))
            line.remove_suffix(1);
        while (!line.empty() && std::isspace((unsigned char)line.front()))
            line.remove_prefix(1);
        pos = end + 1;
        if (line.empty())
            continue;
        if (index++ == n)
            return line;
    }
    return {};
}

SourceFormat DetectFormat(std::string_view text)
{
    std::string_view root = root_element(text);
    size_t firstChar = text.find_first_not_of(" \t\r\n");
    if (firstChar != std::string_view::npos && text[firstChar] == '<') {
        if (root == "SimBase.Document")
            return SourceFormat::XmlPln;
        if (root == "gpx")
            return SourceFormat::Gpx;
        if (root == "OFP")
            return SourceFormat::Ofp;
        return SourceFormat::Unknown;
    }
    if (text.find("[WAYPOINTS]") != std::string_view::npos)
        return SourceFormat::FmcPlan;
    if (contains_nocase(text, "[flightplan]"))
        return SourceFormat::Fs9Pln;
    std::string_view first = nth_line(text, 0), second = nth_line(text, 1);
    if ((first == "I" || first == "A") && contains_nocase(second, "version"))
        return SourceFormat::Fms;
    return SourceFormat::Unknown;
}

Route ReadSource(SourceFormat format, std::string_view text, const std::string &path)
{
    switch (format) {
    case SourceFormat::XmlPln: return ReadXmlPln(text, path);
    case SourceFormat::Fs9Pln: return ReadFs9Pln(text, path);
    case SourceFormat::Fms: return ReadFms(text, path);
    case SourceFormat::Gpx: return ReadGpx(text, path);
    case SourceFormat::Ofp: return ReadOfp(text, path);
    default: break;
    }
    Refuse(path, 0, "not a plan format this tool imports");
}

void Refuse(const std::string &path, int line, const std::string &why)
{
    if (line > 0)
        throw ImportError(path + ":" + std::to_string(line) + ": " + why);
    throw ImportError(path + ": " + why);
}

} // namespace fmcplan
