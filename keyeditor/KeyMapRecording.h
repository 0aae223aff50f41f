// The key settings dialog's recording state: the recorder with its clock,
// how the keyboard is taken, which record button runs, and the note shown
// where only the focused window sees keys.
#pragma once

#include <memory>

#include "keyeditor/RecordingInput.h"
#include "model/KeyRecorder.h"

class QLabel;

namespace tr60 {

struct KeyMapRecording {
    explicit KeyMapRecording(const Catalogues& catalogues);

    MonotonicClock clock; // steady_clock unless a test sets its own
    KeyRecorder recorder;
    std::unique_ptr<RecordingInput> input;
    int button = 0;         // the record element of the activity that runs
    QLabel* note = nullptr; // owned by the dialog
};

} // namespace tr60
