// Calls back when keyboards may have come or gone: on every event of a
// libudev monitor of the hidraw subsystem, read inside the Qt event loop;
// or once a second where the monitor cannot be started and for the simulated keyboard,
// whose presence follows its state file rather than the kernel.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace tr60 {

class DeviceWatcher final : public QObject {
public:
    enum class Source { automatic, polling };

    DeviceWatcher(std::function<void()> onChange, Source source,
                  std::chrono::milliseconds pollInterval = std::chrono::milliseconds(1000));
    ~DeviceWatcher() override;
    DeviceWatcher(const DeviceWatcher&) = delete;
    DeviceWatcher& operator=(const DeviceWatcher&) = delete;

    bool usesUdev() const { return monitor_ != nullptr; }
    void stop();

private:
    bool startUdev();
    void udevReadable();

    std::function<void()> onChange_;
    QTimer poll_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tr60
