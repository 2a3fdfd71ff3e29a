// pugixml helpers for the XML source readers.
#include "fmcplan/xml_support.h"

#include "fmcplan/numbers.h"
#include "fmcplan/sources.h"
#include "fmcplan/text_input.h"

namespace fmcplan {

void ParseXml(pugi::xml_document &doc, std::string_view text, const std::string &path)
{
    pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        Refuse(path, LineOfOffset(text, (size_t)result.offset),
               std::string("not well-formed XML: ") + result.description());
}

int LineOf(std::string_view text, const pugi::xml_node &node)
{
    ptrdiff_t offset = node.offset_debug();
    return offset < 0 ? 0 : LineOfOffset(text, (size_t)offset);
}

std::string ChildText(const pugi::xml_node &node, const char *name)
{
    std::string s = node.child(name).text().get();
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::optional<double> ChildNumber(const pugi::xml_node &node, const char *name)
{
    return ParseNumber(ChildText(node, name));
}

} // namespace fmcplan
