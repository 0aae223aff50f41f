#include "device/VirtualKeys.h"

#include <gtest/gtest.h>

#include <set>

#include "device/KeyboardHook.h"
#include "tests/device/HostKeys.h"

namespace tr60 {
namespace {

using test::HostKey;
using test::kHostKeys;

class HostKeyTable : public ::testing::TestWithParam<HostKey> {};

TEST_P(HostKeyTable, PostsItsVirtualKeyExtendedAndSystemFlags)
{
    const HostKey& key = GetParam();
    const std::optional<VirtualKey> vk = virtualKeyOf(key.linuxCode);
    ASSERT_TRUE(vk);
    EXPECT_EQ(vk->vk, key.press & 0xFF);
    EXPECT_EQ(vk->extended, key.extended);

    HookTranslator translator;
    const std::intptr_t lParam = key.extended ? kHookExtended : 0;
    const bool system = (key.press & test::kSys) != 0;
    const std::uint32_t releaseFlag = system ? kHookSystemRelease : kHookReleased;
    EXPECT_EQ(translator.translate({static_cast<std::uint16_t>(key.linuxCode), 1}),
              (HookWord{key.press, lParam}));
    EXPECT_TRUE(translator.isDown(key.linuxCode));
    EXPECT_EQ(translator.translate({static_cast<std::uint16_t>(key.linuxCode), 0}),
              (HookWord{(key.press & 0xFF) | releaseFlag, lParam}));
    EXPECT_FALSE(translator.isDown(key.linuxCode));
}

INSTANTIATE_TEST_SUITE_P(EveryKey, HostKeyTable, ::testing::ValuesIn(kHostKeys),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(HostKeyTable, CoversEveryLayoutKeyTheKeyboardSends)
{
    std::set<int> layoutKeys;
    for (const HostKey& key : kHostKeys) {
        if (key.layoutKey != 0) {
            EXPECT_TRUE(layoutKeys.insert(key.layoutKey).second) << key.name;
        }
    }
    for (int k = 1; k <= 84; ++k) {
        if (k != 80) { // Fn stays inside the keyboard
            EXPECT_TRUE(layoutKeys.count(k)) << "layout key " << k;
        }
    }
}

TEST(VirtualKeys, CodesWithoutEntryAreNotPosted)
{
    HookTranslator translator;
    for (int code : {0, KEY_POWER, KEY_WAKEUP, KEY_FN, -1, kLinuxKeyCodeCount, 0xFFFF}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(virtualKeyOf(code));
        if (code >= 0 && code <= 0xFFFF) {
            EXPECT_FALSE(translator.translate({static_cast<std::uint16_t>(code), 1}));
        }
    }
}

TEST(VirtualKeys, TableIsAscendingWithoutVirtualKeyZero)
{
    const auto table = linuxKeyMappings();
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_NE(table[i].key.vk, 0);
        if (i > 0) {
            EXPECT_LT(table[i - 1].linuxCode, table[i].linuxCode);
        }
    }
}

struct Stroke {
    int code;
    int value;
    HookWord expected;
};

void expectStrokes(std::initializer_list<Stroke> strokes)
{
    HookTranslator translator;
    int step = 0;
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(step++);
        EXPECT_EQ(translator.translate({static_cast<std::uint16_t>(s.code), s.value}), s.expected);
    }
}

TEST(HookTranslator, AltPressAndReleaseAreSystemKeys)
{
    expectStrokes({{KEY_LEFTALT, 1, {0x40000012, 0}}, {KEY_LEFTALT, 0, {0xC0000012, 0}}});
}

TEST(HookTranslator, KeysWhileAltIsHeldAreSystemKeys)
{
    expectStrokes({{KEY_RIGHTALT, 1, {0x40000012, kHookExtended}},
                   {KEY_A, 1, {0x40000041, 0}},
                   {KEY_A, 0, {0xC0000041, 0}},
                   {KEY_RIGHTALT, 0, {0xC0000012, kHookExtended}},
                   {KEY_A, 1, {0x41, 0}}});
}

TEST(HookTranslator, CtrlAltTypesAsUsual)
{
    expectStrokes({{KEY_LEFTCTRL, 1, {0x11, 0}},
                   {KEY_LEFTALT, 1, {0x12, 0}},
                   {KEY_A, 1, {0x41, 0}},
                   {KEY_A, 0, {0x80000041, 0}},
                   {KEY_LEFTCTRL, 0, {0x80000011, 0}},
                   {KEY_LEFTALT, 0, {0xC0000012, 0}}});
}

TEST(HookTranslator, RepeatIsAnotherPress)
{
    expectStrokes(
        {{KEY_A, 1, {0x41, 0}}, {KEY_A, 2, {0x41, 0}}, {KEY_A, 2, {0x41, 0}}, {KEY_A, 0, {0x80000041, 0}}});
}

TEST(HookTranslator, RightCtrlIsExtended)
{
    expectStrokes(
        {{KEY_RIGHTCTRL, 1, {0x11, kHookExtended}}, {KEY_RIGHTCTRL, 0, {0x80000011, kHookExtended}}});
}

} // namespace
} // namespace tr60
