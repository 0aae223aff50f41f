// The one shape of a result in every layer: success, or what failed as a
// code that a front end can render in either interface language, plus the
// detail (a path, a line, what the keyboard answered) that the code alone
// cannot say.
//
// Each layer has its own code enumeration whose value 0 means success and a
// `describe(Code)` giving the code's sentence as a Bilingual; front ends
// render a failure as that sentence, then ": " and the detail when there is
// one (renderResult below).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/Bilingual.h"

namespace tr60 {

template <typename Code> class [[nodiscard]] Result {
public:
    Result() = default; // success
    static Result success() { return Result(); }
    static Result failure(Code code, std::string detail = {}, std::string detailZh = {})
    {
        return Result(code, std::move(detail), std::move(detailZh));
    }

    // Another layer's failure under this layer's code, both editions of its
    // detail kept.
    template <typename From> static Result carrying(Code code, const Result<From>& from)
    {
        return Result(code, from.detail_, from.detailZh_);
    }

    bool ok() const { return code_ == Code{}; }
    explicit operator bool() const { return ok(); }
    Code code() const { return code_; }
    const std::string& detail() const { return detail_; } // English
    // The Chinese edition for "zh-CN" where there is one, else the English.
    const std::string& detailIn(std::string_view language) const
    {
        return language == kLanguageChineseTag && !detailZh_.empty() ? detailZh_ : detail_;
    }

    friend bool operator==(const Result&, const Result&) = default;

private:
    template <typename> friend class Result;

    Result(Code code, std::string detail, std::string detailZh)
        : code_(code), detail_(std::move(detail)), detailZh_(std::move(detailZh))
    {
    }

    Code code_{};
    std::string detail_;
    std::string detailZh_; // empty: the English edition serves both languages
};

// "<sentence>: <detail>" in the given language ("" for a success). Finds the
// layer's describe(Code) by argument-dependent look-up.
template <typename Code> std::string renderResult(const Result<Code>& result, std::string_view language)
{
    if (result.ok())
        return {};
    std::string text = describe(result.code()).in(language);
    if (!result.detail().empty()) {
        text += Bilingual{"：", ": "}.in(language);
        text += result.detailIn(language);
    }
    return text;
}

// `result`'s failure under `code`, with where it happened put before its
// detail in both languages: "<where><joint><detail>", `where` alone when the
// detail is empty ("reading the light image, waited 3000 ms").
template <typename Code, typename From>
Result<Code> failureAt(Code code, const Result<From>& result, std::string where, std::string whereZh,
                       Bilingual joint)
{
    if (!result.detail().empty()) {
        where += joint.en;
        where += result.detail();
        whereZh += joint.zh;
        whereZh += result.detailIn(kLanguageChineseTag);
    }
    return Result<Code>::failure(code, std::move(where), std::move(whereZh));
}

// A failure whose detail is the whole text of another one (why a file could
// not be read, behind "the backup cannot be saved"), in both languages.
template <typename Code, typename From> Result<Code> failureFrom(Code code, const Result<From>& why)
{
    return Result<Code>::failure(code, renderResult(why, kLanguageEnglishTag),
                                 renderResult(why, kLanguageChineseTag));
}

} // namespace tr60
