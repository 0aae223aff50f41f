// Arbitrary bytes as a profile file, in whatever encoding they claim. A load
// either succeeds or leaves the configuration exactly as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/ConfigContext.h"
#include "profile/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static tr60::ConfigContext config;
    config.reset();
    // Row 0's colour is replaced by any load that succeeds (profiles never
    // hold it), so it shows whether a failed load touched anything.
    config.colours[0].red = 12345;
    config.listAt(1, 0).pushItem("marker");
    std::string reason;
    const bool loaded =
        tr60::loadProfileBytes(config, std::string_view(reinterpret_cast<const char*>(data), size), reason);
    if (!loaded && (config.colours[0].red != 12345 || config.listAt(1, 0).size() != 1 || reason.empty()))
        std::abort();
    if (loaded && config.colours[0].red != 0)
        std::abort();
    return 0;
}
