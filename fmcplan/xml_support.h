// What the XML readers share: parsing with pugixml (a refusal names the line
// of the fault), the line of an element, an element's trimmed text.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace fmcplan {

// Parses `text` as UTF-8 XML into `doc`; refuses with the parser's reason
// and line when it is not well-formed.
void ParseXml(pugi::xml_document &doc, std::string_view text, const std::string &path);
// 1-based line of a node in `text`.
int LineOf(std::string_view text, const pugi::xml_node &node);
// The text of the child element `name`, trimmed; empty when missing.
std::string ChildText(const pugi::xml_node &node, const char *name);
// The child's text as a number, when it is one.
std::optional<double> ChildNumber(const pugi::xml_node &node, const char *name);

} // namespace fmcplan
