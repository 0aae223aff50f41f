// Character references of values read from a document: decimal ("&#65;"),
// hexadecimal ("&#x41;") and the named references of HTML 4.01 plus "apos".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tr60::xml {

// The reference a written value holds in place of `c`, or "" when `c` is
// written as it is: "&", "<" and ">" everywhere, the double quote and the
// apostrophe in attribute values too.
constexpr std::string_view entityFor(char32_t c, bool inAttribute)
{
    switch (c) {
    case U'&':
        return "&amp;";
    case U'<':
        return "&lt;";
    case U'>':
        return "&gt;";
    case U'"':
        return inAttribute ? "&quot;" : "";
    case U'\'':
        return inAttribute ? "&apos;" : "";
    default:
        return {};
    }
}

// The code point of a named reference (case as written), or 0 when the name
// is not one of the 253.
std::uint32_t namedEntity(std::u16string_view name);
// How many names the table holds.
std::size_t namedEntityCount();

// Appends `raw` with its references decoded. A reference that is not
// closed by ";" within 9 characters, that names no character, or that gives
// code point 0 stays as written.
void appendDecoded(std::u16string& out, std::u16string_view raw);

// The same for a value of ASCII text, appended as UTF-8. False (with `out`
// unspecified) when the value holds other characters or a reference to a
// surrogate: the caller then decodes it through UTF-16.
bool appendDecodedAscii(std::string& out, std::u16string_view raw);

} // namespace tr60::xml
