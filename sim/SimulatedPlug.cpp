// libTR60HWI plugs the simulated keyboard into the device layer's port opener
// when it is loaded, so that device/ never includes sim/. Programs and tests
// that link the folders' static libraries instead plug it in themselves.
#include "device/ReportPort.h"
#include "sim/SimulatedKeyboard.h"

namespace {

[[maybe_unused]] const bool plugged = [] {
    tr60::plugSimulatedKeyboard(tr60::simulatedKeyboardPlug());
    return true;
}();

} // namespace
