// What the configuration model says when something fails: the cause as a
// code a front end renders in either language, and the detail (which key,
// what the keyboard said). A failure of the device layer passes through with
// its own code and detail, so that it renders the same at every front end.
#pragma once

#include <optional>

#include "device/DeviceResult.h"
#include "platform/Result.h"

namespace tr60 {

enum class ModelCode : int {
    ok = 0,
    // 1..99: the codes of the device layer, each at its DeviceCode value.
    busy = 100,           // another keyboard transfer is still running
    unknownJob,           // detail: the job number
    noOutcome,            // a job ended without telling how
    playModeOutOfRange,   // detail: the key, its layer and the play mode
    tooManyComboKeys,     // detail: the key, its layer and the count
    tooManyEmulationKeys, // detail: the key, its layer and the count
    macroTooLong,         // detail: the key, its layer and the data length
    numberOutOfRange,     // detail: the key, its layer, which number and its range
    noWorkerThread,       // detail: why the system gave no thread for the job
    macroStepOutOfPlace,  // detail: the key, its layer and the item that stands where another kind belongs
    keyWithoutCode,       // detail: the key, its layer and the item naming a key without an action code
};

using ModelResult = Result<ModelCode>;

Bilingual describe(ModelCode code);

// The device layer's result as the model's.
ModelResult fromDevice(const DeviceResult& result);
// The device code a model code passes through, if it is one.
std::optional<DeviceCode> deviceCodeOf(ModelCode code);

// True for failures of the exchange with the keyboard itself (checking the
// cable is the next step).
bool concernsTheLink(ModelCode code);

} // namespace tr60
