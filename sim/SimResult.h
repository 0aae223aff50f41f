// What the simulated keyboard's state file layer says when something fails:
// the cause as a code a front end renders in either language, and the
// detail (the file, its line, the kernel's words).
#pragma once

#include "platform/Result.h"

namespace tr60 {

enum class SimCode : int {
    ok = 0,
    malformedLine,   // detail: "line N: what is wrong"
    stateUnreadable, // detail: the file and why
    stateBroken,     // detail: the file and the line
    stateUnsaved,    // detail: the file and why
};

using SimResult = Result<SimCode>;

Bilingual describe(SimCode code);

} // namespace tr60
