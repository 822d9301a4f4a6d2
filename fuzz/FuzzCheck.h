#pragma once
// What every reader's complaint must be: one line, short whatever it was given.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// The longest complaint a reader may give: its own words and an 80-character quote or two.
inline constexpr size_t kLongestLine = 400;

inline void CheckOneShortLine(const std::string& what, const char* reader) {
    if (what.find('\n') == std::string::npos && what.size() <= kLongestLine) return;
    std::fprintf(stderr, "%s: a complaint of %zu characters over more than one line or too long:\n%.600s\n", reader,
                 what.size(), what.c_str());
    std::abort();
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

} // namespace fuzz
