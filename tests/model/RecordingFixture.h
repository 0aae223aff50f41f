// Recording driven the way the keyboard hook drives it: kernel key events go
// through the hook's translator (which keeps the held keys) and become the
// 0x466 words the recorder handles; the clock moves only when a test says.
#pragma once

#include <chrono>
#include <map>
#include <vector>

#include "catalog/Catalogues.h"
#include "device/KeyboardHook.h"
#include "model/ActionList.h"
#include "model/KeyRecorder.h"

namespace tr60::test {

class RecordingFixture {
public:
    RecordingFixture()
        : recorder(
              catalogues, [this] { return now; }, [this](int vk) { return sidedDown[vk]; })
    {
        catalogues.fill();
    }

    void advance(int milliseconds) { now += std::chrono::milliseconds(milliseconds); }

    // One kernel key event: the hook's word, then the recorder.
    KeyRecorder::Outcome key(int linuxCode, int value)
    {
        const auto code = static_cast<std::uint16_t>(linuxCode);
        if (const int sided = sidedModifierOf(linuxCode))
            sidedDown[sided] = value != 0;
        const std::optional<HookWord> word = translator.translate({code, value});
        if (!word)
            return {};
        return recorder.handle(word->wParam, word->lParam);
    }
    void press(int linuxCode) { key(linuxCode, 1); }
    void release(int linuxCode) { key(linuxCode, 0); }
    void tap(int linuxCode)
    {
        press(linuxCode);
        release(linuxCode);
    }

    Catalogues catalogues;
    std::chrono::steady_clock::time_point now{std::chrono::seconds(1000)};
    std::map<int, bool> sidedDown;
    HookTranslator translator;
    KeyRecorder recorder;
};

inline std::vector<std::string> itemsOf(const ActionList& list)
{
    return list.items();
}

} // namespace tr60::test
