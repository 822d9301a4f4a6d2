#pragma once
// What the command line and the scenario reader take from untrusted text, and how they quote
// it back: numbers in plain decimal only (no sign, exponent, hex or "inf"), and quotes cut
// short so that an error line stays one short line whatever it was given.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/log/Log.h"
#include "platform/log/PlainNumber.h"

namespace tools {

// Numbers are read by the engine's one plain-decimal reader (platform/log/PlainNumber.h).
using eng::DecimalNumber;
using eng::WholeNumber;

// Quotes are cut short by the log's Clip (platform/log/Log.h).
using eng::Clip;

} // namespace tools
