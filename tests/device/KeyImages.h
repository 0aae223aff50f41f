// Whole key images for tests: a different definition on every key.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/TR60HWI.h"

namespace tr60::test {

enum class Kind { plain, continuous, macro, delayedMacro, mixed };

// A definition for every slot, different per slot.
inline std::vector<int> definitionFor(Kind kind, int slot)
{
    const int code = 1 + slot % 159;
    switch (kind) {
    case Kind::plain:
        return {0, 2, code, 0x82};
    case Kind::continuous:
        return {1, 10 + slot, 3, code, code, 4};
    case Kind::macro: {
        std::vector<int> a{2, slot % 3, slot % 7, 0, slot, 60 + slot % 50};
        for (int i = 0; i < a[5]; ++i) {
            a.push_back((code + i) % 256);
        }
        return a;
    }
    case Kind::delayedMacro: {
        const int items = 1 + slot % 40;
        std::vector<int> a{2, slot % 3, 0, 1, 0, items};
        for (int i = 0; i < items; ++i) {
            a.push_back((code + i) % 256);
            if (i + 1 < items) {
                a.push_back(slot * 10 + i);
            }
        }
        return a;
    }
    case Kind::mixed:
        return definitionFor(static_cast<Kind>(slot % 4), slot);
    }
    return {};
}

inline void store(CTR51HWI& device, Kind kind)
{
    ASSERT_TRUE(device.prepare());
    for (int slot = 0; slot < 168; ++slot) {
        const auto a = definitionFor(kind, slot);
        ASSERT_TRUE(
            device.setKeyConfiguration(slot / 84, slot % 84 + 1, a.data(), static_cast<int>(a.size())))
            << device.lastError();
    }
}

inline void expectStored(CTR51HWI& device, Kind kind)
{
    for (int slot = 0; slot < 168; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const auto expected = definitionFor(kind, slot);
        std::vector<int> back(expected.size(), -1);
        ASSERT_TRUE(
            device.getKeyConfiguration(slot / 84, slot % 84 + 1, back.data(), static_cast<int>(back.size())))
            << device.lastError();
        ASSERT_EQ(back, expected);
    }
}

} // namespace tr60::test
