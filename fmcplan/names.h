// Idents and names as the FMC's columns take them: printable ASCII, idents
// of at most five of A-Z and 0-9, names cut to their column.
#pragma once

#include <string>
#include <string_view>

namespace fmcplan {

// UTF-8 text to printable ASCII in upper case: accented Latin letters lose
// their accents (Ø to O, ß to SS), other characters become blanks, runs of
// blanks become one, and the characters that plan keys are made of ("=",
// "[", "]") are replaced so that no text can be taken for a key.
std::string ToPlanText(std::string_view utf8);

// True when `ident` (after ToPlanText) is 1 to 5 of A-Z and 0-9.
bool IsPlanIdent(std::string_view ident);

} // namespace fmcplan
