#include "platform/WindowHandle.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

namespace tr60 {
namespace {

struct Registry {
    std::shared_mutex mutex;
    std::unordered_map<std::uint64_t, MessageReceiver> receivers;
    std::atomic<std::uint64_t> nextId{1};
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

WindowHandle registerReceiver(MessageReceiver receiver)
{
    Registry& r = registry();
    const WindowHandle handle{r.nextId.fetch_add(1)};
    std::unique_lock lock(r.mutex);
    r.receivers.emplace(handle.id, std::move(receiver));
    return handle;
}

void unregisterReceiver(WindowHandle handle)
{
    Registry& r = registry();
    // The exclusive lock waits for posts still inside the receiver, so once
    // this returns nobody is calling it.
    std::unique_lock lock(r.mutex);
    r.receivers.erase(handle.id);
}

bool postMessage(WindowHandle handle, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!handle)
        return false;
    Registry& r = registry();
    std::shared_lock lock(r.mutex);
    const auto it = r.receivers.find(handle.id);
    if (it == r.receivers.end())
        return false;
    it->second(PostedMessage{message, wParam, lParam});
    return true;
}

} // namespace tr60
