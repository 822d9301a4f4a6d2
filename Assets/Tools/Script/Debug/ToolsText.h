#pragma once
// What the command line and the scenario reader take from untrusted text, and how they quote
// it back: numbers in plain decimal only (no sign, exponent, hex or "inf"), and quotes cut
// short so that an error line stays one short line whatever it was given.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tools {

// Digits only ("0", "42"), at most `max`.
bool WholeNumber(const std::string& s, uint64_t max, uint64_t& v);
// Digits with at most one decimal point ("2", "0.5", ".5"), at most `max`.
bool DecimalNumber(const std::string& s, double max, double& v);

// At most kClipLength characters of `s` (ending in "..." when cut), control bytes shown as
// '?', never cutting a UTF-8 sequence in two.
inline constexpr size_t kClipLength = 80;
std::string Clip(const std::string& s);

} // namespace tools
