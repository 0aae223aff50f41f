// Arbitrary state-file text: parsing never crashes, a failure leaves the
// state untouched, and whatever parses survives a format/parse round trip.
#include "sim/SimulatedState.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tr60::SimulatedState state;
    const tr60::SimulatedState before = state;
    const tr60::SimResult parsed = tr60::parseSimulatedState(text, state);
    if (!parsed.ok()) {
        if (!(state == before) || parsed.detail().rfind("line ", 0) != 0)
            std::abort();
        return 0;
    }
    tr60::SimulatedState again;
    if (!tr60::parseSimulatedState(tr60::formatSimulatedState(state), again).ok() || !(again == state))
        std::abort();
    return 0;
}
