#include "device/HidPort.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <limits>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>

namespace tr60 {
namespace {

// hidapi's error texts are wide; they are plain ASCII in practice.
std::string narrow(const wchar_t* text)
{
    std::string result;
    for (; text != nullptr && *text != L'\0'; ++text) {
        result += (*text > 0 && *text < 0x80) ? static_cast<char>(*text) : '?';
    }
    return result;
}

// hidapi initialises itself on first use, but not thread-safely: the
// device-change watcher and a worker may both be first.
bool initialiseHidapi()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = hid_init() == 0; });
    return ready;
}

// Enumeration and opening share one process-wide error text inside hidapi,
// replaced and freed without a lock: they take turns.
std::mutex hidapiGlobalsMutex;

// Path of the first configuration interface, "" when none. The list hidapi
// hands out is freed on every path out.
std::string findKeyboardPath()
{
    if (!initialiseHidapi()) {
        return {};
    }
    const std::lock_guard lock(hidapiGlobalsMutex);
    hid_device_info* devices = hid_enumerate(kKeyboardVendorId, kKeyboardProductId);
    std::string path;
    for (const hid_device_info* d = devices; d != nullptr; d = d->next) {
        if (d->vendor_id == kKeyboardVendorId && d->product_id == kKeyboardProductId &&
            d->interface_number == kKeyboardInterface && d->path != nullptr) {
            path = d->path;
            break;
        }
    }
    hid_free_enumeration(devices);
    return path;
}

} // namespace

DeviceResult HidPort::openFailure(const std::string& path, int error)
{
    if (error == EACCES || error == EPERM) {
        return DeviceResult::failure(DeviceCode::permissionDenied, path);
    }
    return DeviceResult::failure(DeviceCode::cannotOpen, path + ": " + std::strerror(error));
}

namespace {

// hidapi's own text does not keep errno apart from its wording, so the node
// is asked again directly.
DeviceResult whyNotOpened(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return DeviceResult::failure(DeviceCode::cannotOpen, path + ": " + narrow(hid_error(nullptr)));
    }
    return HidPort::openFailure(path, errno);
}

} // namespace

bool HidPort::present()
{
    return !findKeyboardPath().empty();
}

OpenedPort HidPort::open()
{
    const std::string path = findKeyboardPath();
    if (path.empty()) {
        return {nullptr,
                DeviceResult::failure(DeviceCode::noKeyboard, "plug it in (or use the simulated keyboard)",
                                      "请插上键盘（或使用模拟键盘）")};
    }
    const std::lock_guard lock(hidapiGlobalsMutex);
    hid_device* device = hid_open_path(path.c_str());
    if (device == nullptr) {
        return {nullptr, whyNotOpened(path)};
    }
    return {std::unique_ptr<HidPort>(new HidPort(device, path)), {}};
}

HidPort::HidPort(hid_device_* device, std::string path) : device_(device), path_(std::move(path))
{
}

HidPort::~HidPort()
{
    hid_close(device_);
}

DeviceResult HidPort::failed(DeviceCode code) const
{
    const std::string detail = narrow(hid_error(device_));
    return DeviceResult::failure(code, path_ + (detail.empty() ? "" : ": " + detail));
}

DeviceResult HidPort::writeReport(std::span<const std::uint8_t, kReportSize> report)
{
    const int written = hid_write(device_, report.data(), report.size());
    if (written < 0) {
        return failed(DeviceCode::writeFailed);
    }
    // hidraw takes a report whole or not at all; a part of one is no report.
    if (static_cast<std::size_t>(written) != report.size()) {
        const std::string taken = std::to_string(written);
        const std::string size = std::to_string(report.size());
        return DeviceResult::failure(DeviceCode::writeFailed,
                                     path_ + ": " + taken + " of " + size + " bytes of the report were taken",
                                     path_ + "：报告的 " + size + " 字节只发出了 " + taken + " 字节");
    }
    return {};
}

DeviceResult HidPort::readReport(std::span<std::uint8_t, kPayloadSize> payload,
                                 std::chrono::milliseconds timeout)
{
    // Room for a whole report; hidraw hands over the payload without its id 0.
    std::uint8_t buffer[kReportSize] = {};
    const auto limit =
        std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, std::numeric_limits<int>::max());
    const int got = hid_read_timeout(device_, buffer, sizeof buffer, static_cast<int>(limit));
    if (got < 0) {
        return failed(DeviceCode::readFailed);
    }
    if (got == 0) {
        return noAnswerWithin(std::chrono::milliseconds(limit));
    }
    const auto count = std::min(static_cast<std::size_t>(got), kPayloadSize);
    std::fill(payload.begin(), payload.end(), std::uint8_t{0});
    std::copy_n(buffer, count, payload.begin());
    return {};
}

} // namespace tr60
