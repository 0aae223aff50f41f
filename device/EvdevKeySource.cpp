// The hook's source on Linux event devices: every keyboard under /dev/input,
// grabbed with EVIOCGRAB so that no other program (X server, compositor,
// console) sees its keys while we hold it.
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

// A keyboard reports key events, among them letter keys; mice, power buttons
// and the media-key interfaces of keyboards do not.
bool isKeyboard(int fd)
{
    unsigned long types[(EV_MAX + kBitsPerLong) / kBitsPerLong] = {};
    if (ioctl(fd, EVIOCGBIT(0, sizeof types), types) < 0 || !bitSet(types, EV_KEY))
        return false;
    unsigned long keys[(KEY_MAX + kBitsPerLong) / kBitsPerLong] = {};
    if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) < 0)
        return false;
    return bitSet(keys, KEY_A) && bitSet(keys, KEY_Z) && bitSet(keys, KEY_SPACE);
}

std::string errnoText(int error)
{
    return std::system_category().message(error);
}

class EvdevKeySource final : public KeyEventSource {
public:
    EvdevKeySource(std::vector<int> devices, int wake) : devices_(std::move(devices)), wake_(wake) {}
    ~EvdevKeySource() override
    {
        stop();
        for (int fd : devices_)
            ::close(fd);
        ::close(wake_);
    }

    bool read(std::vector<LinuxKeyEvent>& events) override
    {
        for (;;) {
            std::vector<pollfd> fds;
            fds.push_back({wake_, POLLIN, 0});
            for (int fd : devices_)
                fds.push_back({fd, POLLIN, 0});
            if (devices_.empty())
                return false; // every keyboard went away
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (fds[0].revents != 0 || stopped_)
                return false;
            const std::size_t before = events.size();
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (fds[i].revents != 0 && !drain(fds[i].fd, events))
                    drop(fds[i].fd);
            }
            if (events.size() > before)
                return true;
        }
    }

    void stop() override
    {
        std::lock_guard lock(mutex_);
        if (!stopped_.exchange(true)) {
            for (int fd : devices_)
                ioctl(fd, EVIOCGRAB, 0);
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

    void drop(int fd)
    {
        std::lock_guard lock(mutex_); // not while stop() ungrabs it
        devices_.erase(std::remove(devices_.begin(), devices_.end(), fd), devices_.end());
        ::close(fd);
    }

    std::mutex mutex_;
    std::vector<int> devices_;
    int wake_;
    std::atomic<bool> stopped_{false};
};

} // namespace

HookResult openEvdevKeyboards(std::unique_ptr<KeyEventSource>& source, const std::filesystem::path& folder)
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

    std::vector<int> grabbed;
    std::string refused; // nodes we may not open
    std::string busy;    // keyboards another program holds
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
        if (!isKeyboard(fd)) {
            ::close(fd);
            continue;
        }
        if (ioctl(fd, EVIOCGRAB, 1) < 0) {
            note(errno == EBUSY ? busy : failed, node, errno);
            ::close(fd);
            continue;
        }
        grabbed.push_back(fd);
    }

    auto releaseAll = [&] {
        for (int fd : grabbed)
            ::close(fd); // closing ends the grab
    };
    if (grabbed.empty()) {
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
    source = std::make_unique<EvdevKeySource>(std::move(grabbed), wake);
    return HookResult::success();
}

} // namespace tr60
