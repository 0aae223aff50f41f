// A text in both interface languages. Every sentence the program shows is
// one of these; a front end picks the half that matches its language.
#pragma once

#include <string_view>

namespace tr60 {

inline constexpr std::string_view kLanguageChineseTag = "zh-CN";
inline constexpr std::string_view kLanguageEnglishTag = "en-US";

struct Bilingual {
    const char* zh;
    const char* en;

    // The Chinese half for "zh-CN", the English half for anything else.
    constexpr const char* in(std::string_view language) const
    {
        return language == kLanguageChineseTag ? zh : en;
    }
};

} // namespace tr60
