// The keyboard hook: while installed, every key event of the desktop goes to
// one window as message 0x466 (kMsgKeyEvent) and to no other program.
//
// The posted words:
//   wParam  the virtual-key code (device/VirtualKeys.h) in the low byte (the
//           Shifts as left 0xA0 and right 0xA1), and 0x80000000 for a
//           release, 0x40000000 for a system-key press, 0xC0000000 for a
//           system-key release. System keys are Alt, F10, and any key
//           pressed or released while an Alt is held without a Ctrl
//           (Ctrl+Alt is AltGr and types as usual).
//   lParam  0x01000000 for an extended key, else 0.
// A held key's repeats are posted as further presses. Keys without a
// virtual-key code are not posted. When the keys end by themselves (every
// keyboard went away) the hook lets go and posts kMsgKeysEnded once.
//
// Where the keys come from: a KeyEventSource. InstallHook(window) grabs every
// keyboard event device under /dev/input that this user may open, with the
// devices of its media keys (EVIOCGRAB:
// the kernel hands their events to us alone, and drops the grab with the
// file, so a crash never leaves the keyboard grabbed). A front end that
// grabs the keyboard through its window system instead passes its own
// source (a QueuedKeySource it feeds).
//
// The grab ends when UninstallHook runs, when InstallHook replaces it, when
// the window is unregistered (the next post fails and the hook lets go), and
// at program end. One worker thread reads the source and only posts.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "device/VirtualKeys.h"
#include "platform/Bilingual.h"
#include "platform/Export.h"
#include "platform/Result.h"
#include "platform/WindowHandle.h"

namespace tr60 {

inline constexpr std::uint32_t kHookReleased = 0x80000000u;
inline constexpr std::uint32_t kHookSystemPress = 0x40000000u;
inline constexpr std::uint32_t kHookSystemRelease = 0xC0000000u;
inline constexpr std::intptr_t kHookExtended = 0x01000000;

enum class HookCode {
    ok = 0,
    noWindow,           // InstallHook got no window to post to
    noKeyboardDevice,   // no event device under the folder is a keyboard
    keyboardNotAllowed, // keyboards exist but this user may not open them
    keyboardBusy,       // another program already grabbed the keyboard
    inputError,         // the system refused something else (errno in detail)
};
TR60HWI_EXPORT Bilingual describe(HookCode code);
using HookResult = Result<HookCode>;

// A key event as the kernel reports it.
struct LinuxKeyEvent {
    std::uint16_t code = 0; // KEY_*
    std::int32_t value = 0; // 0 release, 1 press, 2 repeat
    friend bool operator==(LinuxKeyEvent, LinuxKeyEvent) = default;
};

class TR60HWI_EXPORT KeyEventSource {
public:
    virtual ~KeyEventSource() = default; // releases whatever it grabbed
    // Waits for key events and appends them to `events`; false once the
    // source has ended (stop() was called, or every device went away).
    virtual bool read(std::vector<LinuxKeyEvent>& events) = 0;
    // Lets go of every grab at once and makes read() return false from now
    // on. Any thread, any number of times.
    virtual void stop() = 0;
};

// A source fed by its owner (a window-system grab, tests).
class TR60HWI_EXPORT QueuedKeySource final : public KeyEventSource {
public:
    // Any thread; dropped once stopped.
    void push(LinuxKeyEvent event);
    bool read(std::vector<LinuxKeyEvent>& events) override;
    void stop() override;

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<LinuxKeyEvent> queue_;
    bool stopped_ = false;
};

// What an event device is to the hook: a keyboard (it reports letter keys),
// a device with other keys the hook posts and no buttons of a pointer,
// stick, tablet or touch surface (the media-key interface of a keyboard, a
// keypad), or neither (mice, power buttons).
enum class EventDeviceKind { none, keyboard, otherKeys };
// The kind of a device that reports the keys for which `reportsKey` (a
// Linux key or button code) is true.
TR60HWI_EXPORT EventDeviceKind eventDeviceKind(const std::function<bool(int code)>& reportsKey);

// What the evdev source asks of an event device besides reading it: the
// system's ioctls, unless a test puts its own in.
struct EvdevControl {
    std::function<EventDeviceKind(int fd)> kindOf;
    // 0, or the errno of the refusal.
    std::function<int(int fd, bool on)> grab;
    // Whether the device has a key down now (false when it cannot tell).
    std::function<bool(int fd)> anyKeyDown;
};
TR60HWI_EXPORT EvdevControl systemEvdevControl();

// Opens and grabs every keyboard event device in `folder`, and with them the
// devices with other keys (a keyboard's media keys come from a device of
// their own). Fails, grabbing nothing, when no keyboard could be grabbed: no
// keyboard, permission denied (with the paths), or taken by another
// program. Descriptors are close-on-exec, so no child inherits a grab.
// A keyboard with a key down (the Shift of a Shift+click that started the
// recording) is let go again until all its keys are up: its releases would
// otherwise reach only us, and the desktop would keep the key down. Its
// events until then are the desktop's, not the source's.
[[nodiscard]] TR60HWI_EXPORT HookResult openEvdevKeyboards(
    std::unique_ptr<KeyEventSource>& source, const std::filesystem::path& folder = "/dev/input",
    const EvdevControl& control = systemEvdevControl());

// The word pair a kernel key event is posted as, keeping the held keys that
// decide the system flag.
struct HookWord {
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    friend bool operator==(HookWord, HookWord) = default;
};
class TR60HWI_EXPORT HookTranslator {
public:
    // Nothing for a code without a virtual-key code or out of range.
    std::optional<HookWord> translate(LinuxKeyEvent event);
    bool isDown(int linuxCode) const;

private:
    bool altHeld() const;
    bool controlHeld() const;
    std::vector<bool> held_ = std::vector<bool>(kLinuxKeyCodeCount, false);
};

// Installs the hook on the keyboard event devices; replaces a hook already
// installed (its grab ends first). Fails with the reason, installing nothing.
[[nodiscard]] TR60HWI_EXPORT HookResult InstallHook(WindowHandle window);
// The same with the events of `source` (which the hook stops when it ends).
[[nodiscard]] TR60HWI_EXPORT HookResult InstallHook(WindowHandle window,
                                                    std::shared_ptr<KeyEventSource> source);
// Ends the grab and waits for the worker; nothing when no hook is installed.
TR60HWI_EXPORT void UninstallHook();
// True while a hook is installed and its worker runs.
TR60HWI_EXPORT bool HookInstalled();
// Whether a side-specific modifier (0xA0..0xA5: left/right Shift, Ctrl, Alt)
// is held, as of the last event the hook posted; false without a hook. The
// state is updated before the event's message is posted.
TR60HWI_EXPORT bool HookKeyDown(int sidedVk);

} // namespace tr60
