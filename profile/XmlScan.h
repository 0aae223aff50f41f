// The scanning primitives of the XML engine: character classes and the
// searches its parser and attribute reader run over the UTF-16 text (with
// SSE2 where the machine has it; the loops are the hot part of a load).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tr60::xmlscan {

inline bool isSpace(char16_t c)
{
    return c <= u' ' && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n');
}

inline bool isNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u':' || c == u'_' || c >= 123;
}

// Equality of short runs without a library call.
inline bool sameUnits(const char16_t* p, std::u16string_view name)
{
    for (std::size_t k = 0; k < name.size(); ++k)
        if (p[k] != name[k])
            return false;
    return true;
}

inline bool endsName(char16_t c)
{
    return c == u'>' || c == u'/' || isSpace(c);
}

// First position in [p, end) holding `c`, or end.
inline const char16_t* find1(const char16_t* p, const char16_t* end, char16_t c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
        if (mask != 0)
            return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
        p += 8;
    }
#endif
    while (p < end && *p != c)
        ++p;
    return p;
}

// The first unit in [p, end) that ends an attribute name ('=' or white
// space), or end. Loads may read up to `bufferEnd` but only units before
// `end` count: a name's length is unpredictable, so a loop of one branch per
// unit mispredicts at every name.
inline const char16_t* findNameEnd(const char16_t* p, const char16_t* end, const char16_t* bufferEnd)
{
#if defined(__SSE2__)
    const __m128i equals = _mm_set1_epi16(u'=');
    const __m128i blank = _mm_set1_epi16(u' ');
    const __m128i zero = _mm_setzero_si128();
    while (p < end && bufferEnd - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(units, blank), zero); // <= ' '
        unsigned mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, equals), low)));
        if (end - p < 8)
            mask &= (1u << (2 * (end - p))) - 1;
        while (mask != 0) {
            const unsigned index = static_cast<unsigned>(__builtin_ctz(mask)) >> 1;
            if (p[index] == u'=' || isSpace(p[index]))
                return p + index;
            mask &= ~(3u << (2 * index)); // another control character: part of the name
        }
        p += 8;
    }
#else
    (void)bufferEnd;
#endif
    while (p < end && *p != u'=' && !isSpace(*p))
        ++p;
    return std::min(p, end);
}

// The first `c` in [p, end), or end; loads may read up to `bufferEnd`.
inline const char16_t* findBounded(const char16_t* p, const char16_t* end, const char16_t* bufferEnd,
                                   char16_t c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    while (p < end && bufferEnd - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted)));
        if (end - p < 8)
            mask &= (1u << (2 * (end - p))) - 1;
        if (mask != 0)
            return p + (__builtin_ctz(mask) >> 1);
        p += 8;
    }
#else
    (void)bufferEnd;
#endif
    while (p < end && *p != c)
        ++p;
    return std::min(p, end);
}

// The '>' that ends a start tag begun before `p`, skipping quoted runs; a
// '<' outside quotes (the tag was never closed) or the end of the text when
// it comes first.
inline const char16_t* findTagEnd(const char16_t* p, const char16_t* end)
{
    char16_t quote = 0;
#if defined(__SSE2__)
    const __m128i gt = _mm_set1_epi16(u'>');
    const __m128i lt = _mm_set1_epi16(u'<');
    const __m128i dq = _mm_set1_epi16(u'"');
    const __m128i sq = _mm_set1_epi16(u'\'');
    while (end - p >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        const __m128i ha = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(a, gt), _mm_cmpeq_epi16(a, lt)),
                                        _mm_or_si128(_mm_cmpeq_epi16(a, dq), _mm_cmpeq_epi16(a, sq)));
        const __m128i hb = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(b, gt), _mm_cmpeq_epi16(b, lt)),
                                        _mm_or_si128(_mm_cmpeq_epi16(b, dq), _mm_cmpeq_epi16(b, sq)));
        // One bit per unit.
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ha, hb)));
        while (mask != 0) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
            const char16_t c = p[bit];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == u'>' || c == u'<') {
                return p + bit;
            } else {
                quote = c;
            }
            mask &= mask - 1;
        }
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == u'>' || c == u'<') {
            return p;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        }
    }
    return end;
}

// First position of `needle` in [p, end), or end.
inline const char16_t* findSequence(const char16_t* p, const char16_t* end, std::u16string_view needle)
{
    while (true) {
        p = find1(p, end, needle[0]);
        if (static_cast<std::size_t>(end - p) < needle.size())
            return end;
        if (std::equal(needle.begin(), needle.end(), p))
            return p;
        ++p;
    }
}

} // namespace tr60::xmlscan
