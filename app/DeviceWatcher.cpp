#include "app/DeviceWatcher.h"

#include <QSocketNotifier>

#include <libudev.h>

namespace tr60 {

DeviceWatcher::DeviceWatcher(std::function<void()> onChange, Source source,
                             std::chrono::milliseconds pollInterval)
    : onChange_(std::move(onChange))
{
    if (source == Source::automatic && startUdev())
        return;
    poll_.setInterval(static_cast<int>(pollInterval.count()));
    connect(&poll_, &QTimer::timeout, this, [this] { onChange_(); });
    poll_.start();
}

DeviceWatcher::~DeviceWatcher()
{
    stop();
}

void DeviceWatcher::stop()
{
    poll_.stop();
    delete notifier_;
    notifier_ = nullptr;
    if (monitor_ != nullptr)
        udev_monitor_unref(monitor_);
    if (udev_ != nullptr)
        udev_unref(udev_);
    monitor_ = nullptr;
    udev_ = nullptr;
}

bool DeviceWatcher::startUdev()
{
    udev_ = udev_new();
    if (udev_ == nullptr)
        return false;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        stop();
        return false;
    }
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DeviceWatcher::udevReadable);
    return true;
}

void DeviceWatcher::udevReadable()
{
    // Drain the event; which device it was does not matter, the presence
    // check asks the device library.
    if (udev_device* device = udev_monitor_receive_device(monitor_))
        udev_device_unref(device);
    onChange_();
}

} // namespace tr60
