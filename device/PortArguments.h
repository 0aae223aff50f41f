// The keyboard options that every front end (TR60, tr60ctl) accepts on its
// command line, read into PortOptions in one place:
//
//   --simulate          the simulated keyboard, state file at
//                       defaultSimulatedStatePath()
//   --simulate=STATE    the simulated keyboard, state file STATE (an empty
//                       STATE means the default)
//   --trace=FILE        append every report exchanged to FILE
//   --trace FILE        the same, the file name in the next word (one
//                       that starts with "-" is an option, refused)
//
// The front end walks its own words and hands each one here; what is not a
// keyboard option stays the front end's. The environment (applyEnvironment)
// is the front end's to apply afterwards, for what the words left unset.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "device/ReportPort.h"

namespace tr60 {

enum class PortArgument {
    other,         // not a keyboard option; `options` unchanged
    taken,         // read into `options`
    takenWithNext, // read into `options` together with `next`: skip that word
    malformed,     // a keyboard option without its value; `reason` says why
};

// Reads `word` (and, for "--trace FILE", `next`, the word after it if there
// is one) into `options`. On malformed, `options` is unchanged and `reason`
// holds a one-line text for the user.
TR60HWI_EXPORT PortArgument takePortArgument(std::string_view word, std::optional<std::string_view> next,
                                             PortOptions& options, std::string& reason);

} // namespace tr60
