#pragma once
// The online protocol's lines read as words: what the server judges and what a seat's own view
// of the table reads back, one reading for both ends.
#include <sstream>
#include <string>
#include <vector>

namespace online {

// A line split at its spaces.
inline std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A number of the protocol written in decimal digits only, at most `digits` of them ("-1",
// "+2", "02x" are not numbers).
inline bool Digits(const std::string& w, size_t digits, int& out) {
    if (w.empty() || w.size() > digits) return false;
    int v = 0;
    for (char c : w) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

} // namespace online
