#include "device/KeyboardHook.h"

#include <linux/input-event-codes.h>

#include <array>
#include <system_error>
#include <thread>
#include <utility>

namespace tr60 {

Bilingual describe(HookCode code)
{
    switch (code) {
    case HookCode::ok:
        return {"", ""};
    case HookCode::noWindow:
        return {"没有接收按键的窗口", "no window to receive the keys"};
    case HookCode::noKeyboardDevice:
        return {"没有找到键盘输入设备", "no keyboard input device found"};
    case HookCode::keyboardNotAllowed:
        return {"没有读取键盘输入设备的权限", "not allowed to read the keyboard input device"};
    case HookCode::keyboardBusy:
        return {"键盘已被另一个程序独占", "another program has grabbed the keyboard"};
    case HookCode::inputError:
        return {"读取键盘输入设备失败", "reading the keyboard input device failed"};
    }
    return {"未知错误", "unknown error"};
}

// ---- QueuedKeySource

void QueuedKeySource::push(LinuxKeyEvent event)
{
    {
        std::lock_guard lock(mutex_);
        if (stopped_)
            return;
        queue_.push_back(event);
    }
    ready_.notify_one();
}

bool QueuedKeySource::read(std::vector<LinuxKeyEvent>& events)
{
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
    if (stopped_)
        return false;
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    return true;
}

void QueuedKeySource::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        queue_.clear();
    }
    ready_.notify_all();
}

// ---- HookTranslator

bool HookTranslator::isDown(int linuxCode) const
{
    return linuxCode >= 0 && linuxCode < kLinuxKeyCodeCount && held_[static_cast<std::size_t>(linuxCode)];
}

bool HookTranslator::altHeld() const
{
    return isDown(KEY_LEFTALT) || isDown(KEY_RIGHTALT);
}

bool HookTranslator::controlHeld() const
{
    return isDown(KEY_LEFTCTRL) || isDown(KEY_RIGHTCTRL);
}

std::optional<HookWord> HookTranslator::translate(LinuxKeyEvent event)
{
    const std::optional<VirtualKey> key = virtualKeyOf(event.code);
    if (!key)
        return std::nullopt;
    const bool released = event.value == 0;
    // Alt and F10 are system keys themselves; while an Alt is held (and no
    // Ctrl) every other key is too. The state before this event decides,
    // so an Alt's own release still counts.
    const bool system = (key->vk == kVkMenu || key->vk == kVkF10 || altHeld()) && !controlHeld();
    held_[event.code] = !released;

    std::uint32_t word = key->vk;
    if (system)
        word |= released ? kHookSystemRelease : kHookSystemPress;
    else if (released)
        word |= kHookReleased;
    return HookWord{word, key->extended ? kHookExtended : 0};
}

// ---- the installed hook

namespace {

constexpr int kFirstSidedVk = kVkLeftShift;
constexpr int kSidedVkCount = kVkRightMenu - kVkLeftShift + 1;

struct Hook {
    std::mutex mutex; // guards source and worker (install/uninstall)
    std::shared_ptr<KeyEventSource> source;
    std::thread worker;
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false}; // the keys end because we stop them
    std::array<std::atomic<bool>, kSidedVkCount> sidedDown{};

    ~Hook() { uninstall(); } // program end: no grab outlives the library

    void clearKeys()
    {
        for (auto& down : sidedDown)
            down = false;
    }

    void run(const std::shared_ptr<KeyEventSource>& from, WindowHandle window)
    {
        HookTranslator translator;
        std::vector<LinuxKeyEvent> events;
        bool windowGone = false;
        while (!windowGone && from->read(events)) {
            for (const LinuxKeyEvent& event : events) {
                const std::optional<HookWord> word = translator.translate(event);
                if (!word)
                    continue;
                if (const int sided = sidedModifierOf(event.code))
                    sidedDown[static_cast<std::size_t>(sided - kFirstSidedVk)] = event.value != 0;
                if (!postMessage(window, kMsgKeyEvent, word->wParam, word->lParam)) {
                    windowGone = true; // nobody records: let go of the keyboard now
                    break;
                }
            }
            events.clear();
        }
        from->stop();
        clearKeys();
        running = false;
        if (!windowGone && !stopping)
            (void)postMessage(window, kMsgKeysEnded, 0, 0); // nothing more comes
    }

    void uninstall()
    {
        std::lock_guard lock(mutex);
        stopLocked();
    }

    void stopLocked()
    {
        stopping = true;
        if (source)
            source->stop();
        if (worker.joinable())
            worker.join();
        source.reset();
        running = false;
        clearKeys();
    }

    HookResult install(WindowHandle window, std::shared_ptr<KeyEventSource> from)
    {
        std::lock_guard lock(mutex);
        stopLocked(); // installing twice replaces the first
        source = std::move(from);
        stopping = false;
        running = true;
        try {
            worker = std::thread([this, s = source, window] { run(s, window); });
        } catch (const std::system_error& error) {
            source->stop();
            source.reset();
            running = false;
            return HookResult::failure(HookCode::inputError, error.what());
        }
        return HookResult::success();
    }
};

Hook& hook()
{
    // The worker posts until it is joined, so the window registry must outlive
    // the hook: built first, it is destroyed last.
    static const bool registryFirst = (unregisterReceiver(WindowHandle{}), true);
    (void)registryFirst;
    static Hook instance;
    return instance;
}

} // namespace

HookResult InstallHook(WindowHandle window)
{
    if (!window)
        return HookResult::failure(HookCode::noWindow);
    // A grab we still hold would make our own second grab fail as "busy".
    UninstallHook();
    std::unique_ptr<KeyEventSource> source;
    HookResult opened = openEvdevKeyboards(source);
    if (!opened)
        return opened;
    return InstallHook(window, std::move(source));
}

HookResult InstallHook(WindowHandle window, std::shared_ptr<KeyEventSource> source)
{
    if (!source)
        return HookResult::failure(HookCode::inputError, "no key event source", "没有按键事件来源");
    if (!window) {
        source->stop();
        return HookResult::failure(HookCode::noWindow);
    }
    return hook().install(window, std::move(source));
}

void UninstallHook()
{
    hook().uninstall();
}

bool HookInstalled()
{
    return hook().running;
}

bool HookKeyDown(int sidedVk)
{
    if (sidedVk < kFirstSidedVk || sidedVk >= kFirstSidedVk + kSidedVkCount)
        return false;
    return hook().sidedDown[static_cast<std::size_t>(sidedVk - kFirstSidedVk)];
}

} // namespace tr60
