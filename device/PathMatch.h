// The keyboard's device-path rule for Windows-form interface paths such as
// \\?\hid#vid_0483&pid_5025&mi_01#7&1a2b3c4d&0&0000#{4d1e55b2-...}.
//
// A path names the configuration interface when, comparing case-sensitively
// and always searching from the start: "mi_01" occurs at a position above 0,
// the 4 characters right after the first "vid_" are "0483" and the 4 right
// after the first "pid_" are "5025". Linux hidraw paths carry none of these
// tags; discovery there matches hidapi's numeric fields instead.
#pragma once

#include <string_view>

namespace tr60 {

bool matchesKeyboardPath(std::string_view path);

} // namespace tr60
