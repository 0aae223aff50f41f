#include "platform/MessageText.h"

namespace tr60 {

std::string escapedForMessage(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xF];
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080..U+009F: the 8-bit controls, which a terminal may act
            // on also in UTF-8 (the Linux console takes U+009B as CSI).
            out += "\\u00";
            out += kDigits[next >> 4];
            out += kDigits[next & 0xF];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace tr60
