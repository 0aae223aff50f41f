// Whole-file reading with the kernel's reason on failure.
#pragma once

#include <string>

namespace tr60 {

// Reads every byte of `path` into `text`. False with errno's value in
// `error` when the file cannot be opened or read (a folder gives EISDIR);
// `text` is then left as it was.
bool readFileText(const std::string& path, std::string& text, int& error);

}  // namespace tr60
