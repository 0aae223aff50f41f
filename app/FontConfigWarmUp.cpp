#include "app/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

#include "platform/Concurrency.h"

namespace tr60 {

// fontconfig publishes its configuration once, atomically: a second
// initialisation beside this one is wasted work, never a fault.
FontConfigWarmUp::FontConfigWarmUp() : done_(startBeside([] { (void)FcInit(); }))
{
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (done_.valid())
        done_.get();
}

} // namespace tr60
