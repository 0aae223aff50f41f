#include "model/KeyRecorder.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "catalog/Catalogues.h"
#include "model/ActionList.h"

namespace tr60 {
namespace {

constexpr std::uintptr_t kReleaseFlag = 0x80000000u;
constexpr std::intptr_t kExtendedFlag = 0x01000000;
constexpr int kGenericShift = 16, kGenericControl = 17, kGenericAlt = 18, kEnter = 13;
constexpr int kLeftShift = 160, kRightShift = 161, kLeftControl = 162, kRightControl = 163, kLeftAlt = 164,
              kRightAlt = 165;

bool isRelease(int value)
{
    return (value & kReleasedBit) != 0;
}

} // namespace

KeyRecorder::KeyRecorder(const Catalogues& catalogues, MonotonicClock clock, SidedKeyStates keyStates)
    : catalogues_(catalogues), clock_(std::move(clock)), keyStates_(std::move(keyStates))
{
}

void KeyRecorder::reset()
{
    keyDown_.reset();
    lastTime_.reset();
    lastValue_ = -1;
    leftShiftWas_ = keyStates_(kLeftShift);
    rightShiftWas_ = keyStates_(kRightShift);
    capturedKey_ = nullptr;
    edited_ = nullptr;
}

void KeyRecorder::startSingleKey(int& capturedKey)
{
    reset();
    activity_ = RecordingActivity::singleKey;
    capturedKey_ = &capturedKey;
}

void KeyRecorder::startList(RecordingActivity activity, ActionList& edited)
{
    reset();
    if (activity == RecordingActivity::none || activity == RecordingActivity::singleKey) {
        activity_ = RecordingActivity::none;
        return;
    }
    const ActionList settings = [&] {
        ActionList kept;
        kept.Cycles = edited.Cycles;
        kept.IsAutoInterval = edited.IsAutoInterval;
        kept.Delay = edited.Delay;
        kept.PlayMode = edited.PlayMode;
        return kept;
    }();
    edited.clear(); // also shows the first row again
    if (activity == RecordingActivity::macro) {
        edited.Cycles = settings.Cycles;
        edited.IsAutoInterval = settings.IsAutoInterval;
        edited.Delay = settings.Delay;
        edited.PlayMode = settings.PlayMode;
    } else if (activity == RecordingActivity::emulation) {
        edited.Delay = settings.Delay;
    }
    activity_ = activity;
    edited_ = &edited;
}

void KeyRecorder::stop()
{
    activity_ = RecordingActivity::none;
    capturedKey_ = nullptr;
    edited_ = nullptr;
}

int KeyRecorder::keyEventValue(std::uintptr_t wParam, std::intptr_t lParam)
{
    const bool released = (wParam & kReleaseFlag) != 0;
    const bool extended = (lParam & kExtendedFlag) != 0;
    int code = static_cast<int>(wParam & 0xFF);
    switch (code) {
    case kGenericShift: {
        const bool left = keyStates_(kLeftShift);
        const bool right = keyStates_(kRightShift);
        const bool leftWentUp = leftShiftWas_ && !left;
        const bool rightWentUp = rightShiftWas_ && !right;
        const bool leftWentDown = left && !leftShiftWas_;
        const bool rightWentDown = right && !rightShiftWas_;
        if (released)
            code = rightWentUp && !leftWentUp ? kRightShift : kLeftShift;
        else if (leftWentDown || rightWentDown)
            code = leftWentDown ? kLeftShift : kRightShift;
        else
            code = right && !left ? kRightShift : kLeftShift; // which is down now
        leftShiftWas_ = left;
        rightShiftWas_ = right;
        break;
    }
    case kGenericControl:
        code = extended ? kRightControl : kLeftControl;
        break;
    case kGenericAlt:
        code = extended ? kRightAlt : kLeftAlt;
        break;
    case kEnter:
        code = extended ? kKeypadEnter : kEnter;
        break;
    default:
        break;
    }
    return released ? code + kReleasedBit : code;
}

int KeyRecorder::elapsedMilliseconds(std::chrono::steady_clock::time_point now) const
{
    if (!lastTime_)
        return 0;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - *lastTime_).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, kMaxRecordedDelay));
}

bool KeyRecorder::matchesKeyDown(int value)
{
    const std::size_t key = static_cast<std::size_t>(value & (kReleasedBit - 1));
    const bool press = !isRelease(value);
    if (keyDown_[key] == press)
        return false; // a repeat, or the release of a key held before the recording
    keyDown_[key] = press;
    return true;
}

KeyRecorder::Outcome KeyRecorder::captureSingle(int value)
{
    const int code = catalogues_.codeOf(value);
    const int captured = catalogues_.vkOf(code);
    *capturedKey_ = captured;
    Outcome outcome{true, std::nullopt};
    if (captured != value) {
        char text[64];
        std::snprintf(text, sizeof text, "a=%d, b=%d, c=%d", value, code, captured);
        outcome.message = text;
    }
    return outcome;
}

KeyRecorder::Outcome KeyRecorder::appendKey(int value)
{
    if (edited_->size() >= kComboItemLimit) // the same 6 for emulations
        return {};
    edited_->appendItem(keyItemText(catalogues_, value));
    return {true, std::nullopt};
}

KeyRecorder::Outcome KeyRecorder::recordMacroStep(int value, int elapsed)
{
    ActionList& macro = *edited_;
    const bool autoDelay = macro.IsAutoInterval == 1;
    Outcome outcome;
    if (!autoDelay && lastTime_ && macro.size() <= kRecordedMacroItemLimit) {
        macro.appendItem(delayItemText(elapsed));
        outcome.changed = true;
    }
    if (macro.size() <= (autoDelay ? kAutoDelayMacroItemLimit : kRecordedMacroItemLimit)) {
        macro.appendItem(keyEventItemText(catalogues_, value));
        outcome.changed = true;
    }
    return outcome;
}

KeyRecorder::Outcome KeyRecorder::handle(std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!running())
        return {};
    const auto now = clock_();
    const int value = keyEventValue(wParam, lParam);
    const bool press = !isRelease(value);
    const bool newValue = value != lastValue_;
    Outcome outcome;
    switch (activity_) {
    case RecordingActivity::singleKey:
        if (press && newValue)
            outcome = captureSingle(value);
        break;
    case RecordingActivity::combination:
        if (press && newValue)
            outcome = appendKey(value);
        break;
    case RecordingActivity::emulation:
        if (matchesKeyDown(value) && press && newValue)
            outcome = appendKey(value);
        break;
    case RecordingActivity::macro:
        // A delay is the time between two recorded steps, so a key's
        // repeats (which record nothing) do not shorten it.
        if (matchesKeyDown(value)) {
            outcome = recordMacroStep(value, elapsedMilliseconds(now));
            lastTime_ = now;
        }
        break;
    case RecordingActivity::none:
        break;
    }
    lastValue_ = value;
    return outcome;
}

} // namespace tr60
