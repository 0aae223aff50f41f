// Running a device job with a progress bar.
//
// The device library posts its progress (message 0x467, the value in wParam)
// to a window handle. runWithProgress gives the job such a handle, runs it on
// a worker thread and, on a terminal, redraws a one-line bar on the calling
// thread as the posts arrive; elsewhere it stays quiet. Where the system has
// no thread to give, the job runs on the calling thread and the bar shows
// only where it ended.
#pragma once

#include <functional>

#include "cli/Commands.h"
#include "platform/WindowHandle.h"

namespace tr60::cli {

// The bar's line for `value` of `maximum`, e.g. "[##########          ]  50%".
std::string progressLine(long value, long maximum);

// Runs `job(progressWindow)` and returns its result. `maximum` is the value
// the job's last progress post carries (150 for firmware, 167 for keys).
bool runWithProgress(CommandIo& io, long maximum, const std::function<bool(WindowHandle)>& job);

} // namespace tr60::cli
