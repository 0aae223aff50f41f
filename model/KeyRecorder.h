// KeyRecorder: the key settings dialog's recording rules, fed with the key
// events the keyboard hook posts (message 0x466).
//
// Four activities, at most one at a time: capturing a single key, and
// recording the keys of a combination, the steps of a macro or the keys of
// an emulation into the edited list the dialog hands over.
//
// A hook message becomes a key event value: the virtual-key code, with bit 9
// (+512) for a release. The keyboard hook posts the Shifts as left (160)
// and right (161); a generic Shift (16) becomes one of them by the sided key
// states; the generic Ctrl (17) and Alt (18) become their left (162, 164)
// or right (163, 165) codes by the extended flag; the keypad's Enter (13,
// extended) is 269.
//
// Delays come from an injected monotonic clock, in milliseconds, capped at
// 65535: for a macro with recorded delays, the time between two recorded
// steps.
#pragma once

#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tr60 {

class ActionList;
class Catalogues;

enum class RecordingActivity { none, singleKey, combination, macro, emulation };

inline constexpr int kReleasedBit = 512; // key event value of a release
inline constexpr int kKeypadEnter = 269; // the keypad's Enter
inline constexpr int kMaxRecordedDelay = 65535;

// The one clock seam of the recording: steady_clock in the program, a clock
// that tests move by hand.
using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;
// Whether a sided modifier (160..165) is held now; the keyboard hook's
// HookKeyDown in the program.
using SidedKeyStates = std::function<bool(int sidedVk)>;

class KeyRecorder {
public:
    // What a handled message asks the dialog to do.
    struct Outcome {
        bool changed = false;               // the captured key or the list changed
        std::optional<std::string> message; // a message box to show
    };

    KeyRecorder(const Catalogues& catalogues, MonotonicClock clock, SidedKeyStates keyStates);

    RecordingActivity activity() const { return activity_; }
    bool running() const { return activity_ != RecordingActivity::none; }

    // Starts capturing a single key into `capturedKey`, which must outlive
    // the capture.
    void startSingleKey(int& capturedKey);
    // Starts recording into `edited` (combination, macro or emulation),
    // which must outlive the recording. The list is emptied first; a macro
    // keeps Cycles, IsAutoInterval, Delay and PlayMode and shows its first
    // row, an emulation keeps Delay.
    void startList(RecordingActivity activity, ActionList& edited);
    // Ends the activity; the dialog uninstalls the hook and copies the list.
    void stop();

    // One hook message: wParam the hook's word, lParam its extended flag.
    Outcome handle(std::uintptr_t wParam, std::intptr_t lParam);

    // The key event value of a hook message (resolving the generic Shift by
    // the key states and what they were at the previous Shift event).
    int keyEventValue(std::uintptr_t wParam, std::intptr_t lParam);

private:
    void reset();
    Outcome captureSingle(int value);
    Outcome appendKey(int value);
    Outcome recordMacroStep(int value, int elapsed);
    // A press only while the key is up, a release only while it is down.
    bool matchesKeyDown(int value);
    int elapsedMilliseconds(std::chrono::steady_clock::time_point now) const;

    const Catalogues& catalogues_;
    MonotonicClock clock_;
    SidedKeyStates keyStates_;

    RecordingActivity activity_ = RecordingActivity::none;
    int* capturedKey_ = nullptr;
    ActionList* edited_ = nullptr;
    std::bitset<kReleasedBit> keyDown_; // by value without the release bit
    std::optional<std::chrono::steady_clock::time_point> lastTime_;
    int lastValue_ = -1;
    bool leftShiftWas_ = false; // the Shift states at the previous Shift event
    bool rightShiftWas_ = false;
};

} // namespace tr60
