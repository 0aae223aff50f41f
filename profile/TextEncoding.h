// Fast conversions between UTF-8 and the engine's UTF-16 text.
//
// Both loops run ASCII through a wide fast path (profiles are almost all
// ASCII) and fall back to one code point at a time elsewhere. Malformed
// input never stops a conversion: it becomes U+FFFD and is counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tr60::text {

struct Utf8DecodeState {
    std::size_t nulls = 0;   // null bytes dropped
    std::size_t invalid = 0; // malformed sequences replaced by U+FFFD
};

// Decodes `size` bytes into `out`, which has room for at least `size` units.
// Null bytes are dropped. When `final` is false an incomplete sequence at the
// end is left unconsumed; `consumed` tells how many bytes were used. Returns
// the number of units written.
std::size_t decodeUtf8(const unsigned char* in, std::size_t size, char16_t* out, bool final,
                       std::size_t& consumed, Utf8DecodeState& state);

// Encodes `size` units into `out`, which has room for 3 * `size` bytes. A
// high surrogate at the very end is left unconsumed when `final` is false.
// Lone surrogates become U+FFFD and are counted in `lost`. Returns the bytes
// written.
std::size_t encodeUtf8(const char16_t* in, std::size_t size, char* out, bool final, std::size_t& consumed,
                       std::size_t& lost);

// Whole-string forms.
void appendUtf16(std::u16string& out, std::string_view utf8);
void appendUtf8(std::string& out, std::u16string_view utf16);

} // namespace tr60::text
