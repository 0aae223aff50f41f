// Hexadecimal digits, as the report trace, the simulated keyboard's state
// file and firmware lines write them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/Export.h"

namespace tr60 {

// Lowercase hex digits of `bytes`, two per byte.
TR60HWI_EXPORT std::string toHex(std::span<const std::uint8_t> bytes);

// The value of one hex digit (0-9, a-f, A-F), -1 for any other character.
TR60HWI_EXPORT int hexDigitValue(char c);

} // namespace tr60
