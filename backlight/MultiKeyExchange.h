// MultiKeyExchange: what the backlight settings dialog and the multi-key
// colour dialog hand each other. One area for the whole program: the
// settings dialog clears the selection and fills the colours before each
// opening; the chosen colour stays from one opening to the next (black at
// first).
#pragma once

#include <array>

#include "catalog/Layout.h"
#include "model/BacklightColourTable.h"

namespace tr60 {

struct MultiKeyExchange {
    std::array<bool, kKeyRows> selected{}; // by key number; index 0 is never set
    BacklightColourTable colours;          // the settings dialog's working copy
    KeyColour chosen;                      // the last colour confirmed

    // Before an opening: no key selected, the colours shown are `working`.
    void prepare(const BacklightColourTable& working);
};

// The program's one area.
MultiKeyExchange& multiKeyExchange();

} // namespace tr60
