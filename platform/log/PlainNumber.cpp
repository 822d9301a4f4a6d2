/*
 * Turns text into numbers by strict rules, returning false for text that breaks them. The result
 * is written just before returning true, so a refused text leaves the caller's variable as it was.
 */
#include "platform/log/PlainNumber.h"

#include <cstdlib>
#include <string>

namespace eng {

bool WholeNumber(std::string_view s, uint64_t max, uint64_t& v) {
    if (s.empty() || s.size() > 20) return false;
    uint64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Checks before multiplying, so n cannot wrap. With n = 1844674407370955161 a next digit 5
        // gives UINT64_MAX and passes, while 6 is refused.
        if (n > (UINT64_MAX - digit) / 10) return false;
        n = n * 10 + digit;
    }
    if (n > max) return false;
    v = n;
    return true;
}

bool SignedNumber(std::string_view s, int64_t min, int64_t max, int64_t& v) {
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    uint64_t magnitude = 0;
    // The magnitude of INT64_MIN is one more than INT64_MAX.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    if (!WholeNumber(s, limit, magnitude)) return false;
    // INT64_MIN is picked by name because its magnitude has no positive int64_t to negate.
    const int64_t n = negative ? (magnitude == limit ? INT64_MIN : -int64_t(magnitude)) : int64_t(magnitude);
    if (n < min || n > max) return false;
    v = n;
    return true;
}

bool DecimalNumber(std::string_view s, double max, double& v) {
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
    if (digits == 0 || points > 1) return false;
    // strtod needs a terminating zero, which a string_view need not have.
    const std::string text(s);
    const double n = std::strtod(text.c_str(), nullptr);
    if (!(n <= max)) return false;
    v = n;
    return true;
}

} // namespace eng
