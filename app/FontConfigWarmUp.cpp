#include "app/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace tr60 {

// fontconfig publishes its configuration once, atomically: a second
// initialisation beside this one is wasted work, never a fault.
FontConfigWarmUp::FontConfigWarmUp() : thread_([] { (void)FcInit(); })
{
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace tr60
