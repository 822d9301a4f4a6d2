#pragma once
// What the command line and the scenario reader take from untrusted text, and how they quote
// it back: numbers in plain decimal only (no sign, exponent, hex or "inf"), and quotes cut
// short so that an error line stays one short line whatever it was given.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/log/Log.h"

namespace tools {

// Digits only ("0", "42"), at most `max`.
bool WholeNumber(const std::string& s, uint64_t max, uint64_t& v);
// Digits with at most one decimal point ("2", "0.5", ".5"), at most `max`.
bool DecimalNumber(const std::string& s, double max, double& v);

// Quotes are cut short by the log's Clip (platform/log/Log.h).
using eng::Clip;

} // namespace tools
