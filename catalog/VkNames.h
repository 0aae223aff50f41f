// Display names of virtual-key values and of the assignment modes.
#pragma once

#include <span>

#include "catalog/ActionCodes.h"
#include "platform/Bilingual.h"

namespace tr60 {

struct VkNameEntry {
    int value = 0;
    const char* name = "";
};

// Every entry of the name table in its listed order (ascending value). A value
// that is listed twice keeps its later name once the table is filled.
std::span<const VkNameEntry> vkNameEntries();

// The text shown for a value (or code) that has no name.
inline constexpr const char* kNoName = "-- --";

// Mode names in both languages, indexed by assignment mode 0..8.
std::span<const Bilingual, kModeCount> modeNameTable();

} // namespace tr60
