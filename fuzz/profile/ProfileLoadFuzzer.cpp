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
    const tr60::ProfileResult loaded =
        tr60::loadProfileBytes(config, std::string_view(reinterpret_cast<const char*>(data), size));
    if (!loaded && (config.colours[0].red != 12345 || config.listAt(1, 0).size() != 1))
        std::abort();
    if (loaded && config.colours[0].red != 0)
        std::abort();
    return 0;
}
