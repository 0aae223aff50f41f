#include "profile/TextEncoding.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tr60::text {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte starts (0 for a byte that cannot lead).
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF5)
        return 4;
    return 0;
}

} // namespace

std::size_t decodeUtf8(const unsigned char* in, std::size_t size, char16_t* out, bool final,
                       std::size_t& consumed, Utf8DecodeState& state)
{
    std::size_t i = 0;
    char16_t* o = out;
    while (i < size) {
#if defined(__SSE2__)
        // Sixteen ASCII bytes without nulls at a time.
        const __m128i zero = _mm_setzero_si128();
        while (i + 16 <= size) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i special = _mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, zero));
            if (_mm_movemask_epi8(special) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(bytes, zero));
            i += 16;
            o += 16;
        }
        if (i >= size)
            break;
#endif
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            if (lead == 0)
                ++state.nulls;
            else
                *o++ = lead;
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(lead);
        if (length == 0) {
            *o++ = kReplacement;
            ++state.invalid;
            ++i;
            continue;
        }
        if (i + length > size) {
            // Possibly cut by the chunk end: wait for the rest, unless this is the end.
            bool prefixValid = true;
            for (std::size_t k = i + 1; k < size; ++k)
                prefixValid = prefixValid && isContinuation(in[k]);
            if (!final && prefixValid)
                break;
            *o++ = kReplacement;
            ++state.invalid;
            ++i;
            continue;
        }
        std::uint32_t cp = lead & (0x7Fu >> length);
        bool valid = true;
        std::size_t k = 1;
        for (; k < length; ++k) {
            const unsigned char b = in[i + k];
            if (!isContinuation(b)) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3Fu);
        }
        if (!valid) {
            // One replacement for the lead byte and the continuations before the break.
            *o++ = kReplacement;
            ++state.invalid;
            i += k;
            continue;
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed.
        if (valid && ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                      (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            valid = false;
        if (!valid) {
            *o++ = kReplacement;
            ++state.invalid;
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
        i += length;
    }
    consumed = i;
    return static_cast<std::size_t>(o - out);
}

std::size_t encodeUtf8(const char16_t* in, std::size_t size, char* out, bool final, std::size_t& consumed,
                       std::size_t& lost)
{
    std::size_t i = 0;
    char* o = out;
    while (i < size) {
#if defined(__SSE2__)
        // Sixteen ASCII units at a time.
        const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
        const __m128i zero = _mm_setzero_si128();
        while (i + 16 <= size) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
            const __m128i over = _mm_and_si128(_mm_or_si128(a, b), high);
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(over, zero)) != 0xFFFF)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
            i += 16;
            o += 16;
        }
        if (i >= size)
            break;
#endif
        std::uint32_t cp = in[i];
        if (cp < 0x80) {
            *o++ = static_cast<char>(cp);
            ++i;
            continue;
        }
        std::size_t units = 1;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= size && !final)
                break;
            if (i + 1 < size && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00u);
                units = 2;
            } else {
                cp = kReplacement;
                ++lost;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = kReplacement;
            ++lost;
        }
        if (cp < 0x800) {
            *o++ = static_cast<char>(0xC0 | (cp >> 6));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *o++ = static_cast<char>(0xE0 | (cp >> 12));
            *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *o++ = static_cast<char>(0xF0 | (cp >> 18));
            *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
        i += units;
    }
    consumed = i;
    return static_cast<std::size_t>(o - out);
}

void appendUtf16(std::u16string& out, std::string_view utf8)
{
    const std::size_t old = out.size();
    out.resize(old + utf8.size());
    std::size_t consumed = 0;
    Utf8DecodeState state;
    const std::size_t written = decodeUtf8(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(),
                                           out.data() + old, true, consumed, state);
    out.resize(old + written);
}

void appendUtf8(std::string& out, std::u16string_view utf16)
{
    const std::size_t old = out.size();
    out.resize(old + 3 * utf16.size());
    std::size_t consumed = 0;
    std::size_t lost = 0;
    const std::size_t written =
        encodeUtf8(utf16.data(), utf16.size(), out.data() + old, true, consumed, lost);
    out.resize(old + written);
}

} // namespace tr60::text
