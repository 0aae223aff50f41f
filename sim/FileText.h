// Whole-file reading with the kernel's reason on failure.
#pragma once

#include <cstddef>
#include <string>

namespace tr60 {

// Reads every byte of `path` into `text`, at most `maxBytes` of them. False
// with errno's value in `error` when the file cannot be opened or read (a
// folder gives EISDIR), or with EFBIG when it holds more than `maxBytes` (a
// device such as /dev/zero never ends); `text` is then left as it was.
bool readFileText(const std::string& path, std::string& text, int& error, std::size_t maxBytes);

} // namespace tr60
