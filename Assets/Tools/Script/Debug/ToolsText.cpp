/*
 * Reads whole and decimal numbers written in plain digits, storing a result only when the entire
 * string is accepted and within the limit.
 */
#include "ToolsText.h"

#include <cstdlib>

namespace tools {

bool WholeNumber(const std::string& s, uint64_t max, uint64_t& v) {
    if (s.empty() || s.size() > 20) return false;
    uint64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Asks whether n * 10 + digit would still fit, before computing it, since unsigned
        // overflow would wrap unnoticed.
        if (n > (UINT64_MAX - digit) / 10) return false;
        n = n * 10 + digit;
    }
    if (n > max) return false;
    v = n;
    return true;
}

bool DecimalNumber(const std::string& s, double max, double& v) {
    if (s.empty() || s.size() > 40) return false;
    int digits = 0, points = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    // A point may lead or trail, so '.5' and '5.' pass, but '.' alone does not.
    if (digits == 0 || points > 1) return false;
    const double n = std::strtod(s.c_str(), nullptr);
    if (!(n <= max)) return false;
    v = n;
    return true;
}

} // namespace tools
