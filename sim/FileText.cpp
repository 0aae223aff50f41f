#include "sim/FileText.h"

#include <cerrno>
#include <cstdio>

namespace tr60 {

bool readFileText(const std::string& path, std::string& text, int& error, std::size_t maxBytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = errno;
        return false;
    }
    std::string content;
    char buffer[65536];
    std::size_t got = 0;
    error = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (got > maxBytes - content.size()) {
            error = EFBIG;
            break;
        }
        content.append(buffer, got);
    }
    // A folder opens but does not read; glibc reports EISDIR here.
    if (error == 0 && std::ferror(file) != 0) {
        error = errno != 0 ? errno : EIO;
    }
    std::fclose(file);
    if (error != 0) {
        return false;
    }
    text = std::move(content);
    return true;
}

} // namespace tr60
