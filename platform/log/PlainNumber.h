#pragma once
// The one reader of numbers from text the game is handed (files, the command line, the
// scenario reader, replays): plain decimal only. No sign, no spaces, no hex, no exponent, no
// "inf" or "nan", and nothing past the bound, so a number that does not fit is refused
// instead of wrapping round or throwing.
#include <cstdint>
#include <string_view>

namespace eng {

// Digits only ("0", "42", "007"), at most 20 of them, the value at most `max`.
bool WholeNumber(std::string_view s, uint64_t max, uint64_t& v);
// A whole number that may start with one '-': at least `min`, at most `max`.
bool SignedNumber(std::string_view s, int64_t min, int64_t max, int64_t& v);
// Digits with at most one decimal point ("2", "0.5", ".5", "2."), at least one digit, at most
// 40 characters, the value at most `max`.
bool DecimalNumber(std::string_view s, double max, double& v);

} // namespace eng
