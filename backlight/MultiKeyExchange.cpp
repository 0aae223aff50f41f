#include "backlight/MultiKeyExchange.h"

namespace tr60 {

void MultiKeyExchange::prepare(const BacklightColourTable& working)
{
    selected.fill(false);
    colours = working;
}

MultiKeyExchange& multiKeyExchange()
{
    static MultiKeyExchange area;
    return area;
}

} // namespace tr60
