// Readable, build-stable names for parameterised tests: TestName turns any text (a locale, a
// language) into a valid test name.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

// Letters and digits kept, everything else an underscore; an empty text is "Empty".
inline std::string TestName(std::string_view text) {
    if (text.empty()) return "Empty";
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}
