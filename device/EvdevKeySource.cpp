// The hook's source on Linux event devices: every keyboard under /dev/input
// (and every device with other keys the hook posts, such as a keyboard's
// media keys), grabbed with EVIOCGRAB so that no other program (X server,
// compositor, console) sees its keys while we hold it, but only while none
// of its keys is down (see openEvdevKeyboards).
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "device/KeyboardHook.h"

namespace tr60 {
namespace {

constexpr std::size_t kBitsPerLong = sizeof(unsigned long) * 8;

bool bitSet(const unsigned long* bits, unsigned bit)
{
    return (bits[bit / kBitsPerLong] >> (bit % kBitsPerLong)) & 1UL;
}

bool anyBitSet(const unsigned long* bits, std::size_t words)
{
    return std::any_of(bits, bits + words, [](unsigned long word) { return word != 0; });
}

EventDeviceKind kindOfDevice(int fd)
{
    unsigned long types[(EV_MAX + kBitsPerLong) / kBitsPerLong] = {};
    if (ioctl(fd, EVIOCGBIT(0, sizeof types), types) < 0 || !bitSet(types, EV_KEY))
        return EventDeviceKind::none;
    unsigned long keys[(KEY_MAX + kBitsPerLong) / kBitsPerLong] = {};
    if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) < 0)
        return EventDeviceKind::none;
    return eventDeviceKind([&keys](int code) {
        return code >= 0 && code <= KEY_MAX && bitSet(keys, static_cast<unsigned>(code));
    });
}

bool reportsKeyDown(int fd)
{
    unsigned long down[(KEY_MAX + kBitsPerLong) / kBitsPerLong] = {};
    return ioctl(fd, EVIOCGKEY(sizeof down), down) >= 0 && anyBitSet(down, std::size(down));
}

std::string errnoText(int error)
{
    return std::system_category().message(error);
}

// A grabbed keyboard, or one let go until its keys are up.
struct Keyboard {
    int fd = -1;
    bool grabbed = false;
};

class EvdevKeySource final : public KeyEventSource {
public:
    EvdevKeySource(std::vector<Keyboard> keyboards, int wake, EvdevControl control)
        : keyboards_(std::move(keyboards)), wake_(wake), control_(std::move(control))
    {
    }
    ~EvdevKeySource() override
    {
        stop();
        for (const Keyboard& keyboard : keyboards_)
            ::close(keyboard.fd);
        ::close(wake_);
    }

    bool read(std::vector<LinuxKeyEvent>& events) override
    {
        std::vector<LinuxKeyEvent> desktops; // what a keyboard not yet grabbed typed
        for (;;) {
            if (keyboards_.empty())
                return false; // every keyboard went away
            std::vector<pollfd> fds;
            fds.push_back({wake_, POLLIN, 0});
            for (const Keyboard& keyboard : keyboards_)
                fds.push_back({keyboard.fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (fds[0].revents != 0 || stopped_)
                return false;
            const std::size_t before = events.size();
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (fds[i].revents == 0)
                    continue;
                const int fd = fds[i].fd;
                const bool grabbed = isGrabbed(fd);
                desktops.clear();
                if (!drain(fd, grabbed ? events : desktops))
                    drop(fd);
                else if (!grabbed && !grabWhenKeysAreUp(fd))
                    drop(fd);
            }
            if (events.size() > before)
                return true;
        }
    }

    void stop() override
    {
        std::lock_guard lock(mutex_);
        if (!stopped_.exchange(true)) {
            for (Keyboard& keyboard : keyboards_) {
                if (keyboard.grabbed)
                    (void)control_.grab(keyboard.fd, false);
                keyboard.grabbed = false;
            }
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    }

private:
    // Reads what the device holds; false when it is gone (unplugged) or broken.
    static bool drain(int fd, std::vector<LinuxKeyEvent>& events)
    {
        std::array<input_event, 64> buffer;
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), sizeof buffer);
            if (n < 0)
                return errno == EAGAIN || errno == EINTR;
            if (n == 0)
                return false;
            const std::size_t count = static_cast<std::size_t>(n) / sizeof(input_event);
            for (std::size_t i = 0; i < count; ++i) {
                const input_event& e = buffer[i];
                if (e.type == EV_KEY && e.code < kLinuxKeyCodeCount && e.value >= 0 && e.value <= 2)
                    events.push_back({e.code, e.value});
            }
            if (count < buffer.size())
                return true;
        }
    }

    bool isGrabbed(int fd)
    {
        std::lock_guard lock(mutex_);
        return std::any_of(keyboards_.begin(), keyboards_.end(),
                           [fd](const Keyboard& keyboard) { return keyboard.fd == fd && keyboard.grabbed; });
    }

    // Grabs a keyboard that was let go once none of its keys is down; false
    // when it can no longer be grabbed (another program took it). A key
    // pressed while the grab was being taken lets it go again.
    bool grabWhenKeysAreUp(int fd)
    {
        std::lock_guard lock(mutex_); // not while stop() lets go of the keyboards
        if (stopped_ || control_.anyKeyDown(fd))
            return true;
        if (control_.grab(fd, true) != 0)
            return false;
        if (control_.anyKeyDown(fd)) {
            (void)control_.grab(fd, false);
            return true;
        }
        for (Keyboard& keyboard : keyboards_) {
            if (keyboard.fd == fd)
                keyboard.grabbed = true;
        }
        return true;
    }

    void drop(int fd)
    {
        std::lock_guard lock(mutex_); // not while stop() ungrabs it
        std::erase_if(keyboards_, [fd](const Keyboard& keyboard) { return keyboard.fd == fd; });
        ::close(fd);
    }

    std::mutex mutex_;
    std::vector<Keyboard> keyboards_;
    int wake_;
    EvdevControl control_;
    std::atomic<bool> stopped_{false};
};

} // namespace

EventDeviceKind eventDeviceKind(const std::function<bool(int code)>& reportsKey)
{
    if (reportsKey(KEY_A) && reportsKey(KEY_Z) && reportsKey(KEY_SPACE))
        return EventDeviceKind::keyboard;
    // Taking a pointer would leave the user no click to end the recording.
    for (int button = BTN_MISC; button <= BTN_GEAR_UP; ++button) {
        if (reportsKey(button))
            return EventDeviceKind::none;
    }
    const auto mappings = linuxKeyMappings();
    const bool posted = std::any_of(mappings.begin(), mappings.end(),
                                    [&](const LinuxKeyMapping& m) { return reportsKey(m.linuxCode); });
    return posted ? EventDeviceKind::otherKeys : EventDeviceKind::none;
}

EvdevControl systemEvdevControl()
{
    return {
        .kindOf = kindOfDevice,
        .grab = [](int fd, bool on) { return ioctl(fd, EVIOCGRAB, on ? 1 : 0) < 0 ? errno : 0; },
        .anyKeyDown = reportsKeyDown,
    };
}

HookResult openEvdevKeyboards(std::unique_ptr<KeyEventSource>& source, const std::filesystem::path& folder,
                              const EvdevControl& control)
{
    std::error_code listError;
    std::vector<std::filesystem::path> nodes;
    for (std::filesystem::directory_iterator it(folder, listError), end; !listError && it != end;
         it.increment(listError)) {
        if (it->path().filename().string().starts_with("event"))
            nodes.push_back(it->path());
    }
    if (listError)
        return HookResult::failure(HookCode::noKeyboardDevice, folder.string() + ": " + listError.message());
    std::sort(nodes.begin(), nodes.end());

    std::vector<Keyboard> grabbed;
    std::size_t keyboards = 0; // of those grabbed, the ones with letter keys
    std::string refused;       // nodes we may not open
    std::string busy;          // keyboards another program holds
    std::string failed;
    auto note = [](std::string& list, const std::filesystem::path& path, int error) {
        list += (list.empty() ? "" : ", ") + path.string() + ": " + errnoText(error);
    };
    for (const auto& node : nodes) {
        const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            note(errno == EACCES || errno == EPERM ? refused : failed, node, errno);
            continue;
        }
        const EventDeviceKind kind = control.kindOf(fd);
        if (kind == EventDeviceKind::none) {
            ::close(fd);
            continue;
        }
        // Grabbed once even with a key down, so that a keyboard another
        // program holds is a reason now rather than a silent gap later.
        if (const int error = control.grab(fd, true); error != 0) {
            if (kind == EventDeviceKind::keyboard)
                note(error == EBUSY ? busy : failed, node, error);
            ::close(fd);
            continue;
        }
        const bool keyDown = control.anyKeyDown(fd);
        if (keyDown)
            (void)control.grab(fd, false);
        grabbed.push_back({fd, !keyDown});
        keyboards += kind == EventDeviceKind::keyboard ? 1 : 0;
    }

    auto releaseAll = [&] {
        for (const Keyboard& keyboard : grabbed)
            ::close(keyboard.fd); // closing ends the grab
    };
    if (keyboards == 0) {
        releaseAll();
        if (!busy.empty())
            return HookResult::failure(HookCode::keyboardBusy, busy);
        if (!refused.empty())
            return HookResult::failure(HookCode::keyboardNotAllowed, refused);
        if (!failed.empty())
            return HookResult::failure(HookCode::inputError, failed);
        return HookResult::failure(HookCode::noKeyboardDevice, folder.string());
    }
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        const int error = errno;
        releaseAll();
        return HookResult::failure(HookCode::inputError, "eventfd: " + errnoText(error));
    }
    source = std::make_unique<EvdevKeySource>(std::move(grabbed), wake, control);
    return HookResult::success();
}

} // namespace tr60
