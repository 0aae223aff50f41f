// Window handles and message posting for code below the user interface.
//
// The device library and the job workers report progress by posting small
// messages to a window. A window (or a test) registers a receiver and gets a
// handle; anyone may post to that handle from any thread. Posting never
// blocks on the receiver's work and a post to a handle that is gone — never
// registered, or unregistered since — is silently dropped, so a worker that
// outlives its dialog cannot reach a destroyed window.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Export.h"

namespace tr60 {

// Messages that cross the layers; the first parameter carries the value.
enum Message : unsigned {
    kMsgTrayCallback = 0x465, // notification-area icon callback
    kMsgKeyEvent = 0x466,     // one recorded key event
    kMsgProgress = 0x467,     // progress value in wParam
    kMsgJobDone = 0x468,      // a job has ended; wParam may give the outcome
    kMsgKeysEnded = 0x469,    // the keyboard hook's keys ended by themselves
};

struct WindowHandle {
    std::uint64_t id = 0; // 0 is "no window"
    explicit operator bool() const { return id != 0; }
    friend bool operator==(WindowHandle, WindowHandle) = default;
};

struct PostedMessage {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Called on the posting thread. It must hand the message over (queue it) and
// return at once; it must not call back into this registry.
using MessageReceiver = std::function<void(const PostedMessage&)>;

// Registers a receiver and returns its new handle (never reused).
TR60HWI_EXPORT WindowHandle registerReceiver(MessageReceiver receiver);

// After this returns the receiver is never called again, also not by a post
// that was racing with the unregistration.
TR60HWI_EXPORT void unregisterReceiver(WindowHandle handle);

// Delivers the message to the handle's receiver; false when the handle is gone.
TR60HWI_EXPORT bool postMessage(WindowHandle handle, unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam);

} // namespace tr60
