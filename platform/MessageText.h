// Outside input (a file's bytes, a word from the command line) quoted in a
// message: the one escaping every error line uses, so that a NUL, a line
// break or a terminal's control sequence in the input can neither cut the
// line nor act on the terminal that shows it.
#pragma once

#include <string>
#include <string_view>

#include "platform/Export.h"

namespace tr60 {

// `text` with every byte below 0x20 and 0x7F written as \xNN and every
// control character U+0080..U+009F as \u00NN; everything else, UTF-8
// included, as it is. Escaping twice changes nothing more, so a
// front end may escape a whole line that quotes an escaped detail.
TR60HWI_EXPORT std::string escapedForMessage(std::string_view text);

} // namespace tr60
