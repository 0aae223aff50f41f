// Results in test output: the English rendering, as tr60ctl shows it.
#pragma once

#include <ostream>
#include <string>

#include "platform/Result.h"

namespace tr60 {

template <class Code> std::string english(const Result<Code>& result)
{
    return renderResult(result, "en-US");
}

// Lets `EXPECT_TRUE(...) << result` and failure messages print a result.
template <class Code> std::ostream& operator<<(std::ostream& out, const Result<Code>& result)
{
    return out << (result.ok() ? std::string("success") : english(result));
}

} // namespace tr60
