#include "device/PathMatch.h"

namespace tr60 {
namespace {

// The `length` characters right after the first `tag`, "" when absent.
std::string_view afterFirst(std::string_view path, std::string_view tag, std::size_t length)
{
    const auto at = path.find(tag);
    if (at == std::string_view::npos) {
        return {};
    }
    return path.substr(at + tag.size(), length);
}

} // namespace

bool matchesKeyboardPath(std::string_view path)
{
    const auto interface = path.find("mi_01");
    return interface != std::string_view::npos && interface > 0 && afterFirst(path, "vid_", 4) == "0483" &&
           afterFirst(path, "pid_", 4) == "5025";
}

} // namespace tr60
