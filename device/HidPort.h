// The real keyboard through hidapi (hidraw backend).
//
// Discovery takes the first HID interface with vendor 0x0483, product 0x5025
// and interface number 1 (the configuration interface; interface 0 is the
// typing interface and is never opened). Writes hand hidapi 65 bytes, report
// id 0 then the payload; reads get the 64-byte payload (hidraw delivers the
// report without its id 0) and wait at most the given time-out.
#pragma once

#include <memory>
#include <string>

#include "device/ReportPort.h"

struct hid_device_;

namespace tr60 {

inline constexpr unsigned short kKeyboardVendorId = 0x0483;
inline constexpr unsigned short kKeyboardProductId = 0x5025;
inline constexpr int kKeyboardInterface = 1;

class HidPort final : public ReportPort {
public:
    // True when a keyboard's configuration interface is present.
    static bool present();
    // Opens the first one found, or says why none opened.
    static OpenedPort open();
    // Why the device node at `path` does not open, as a user can act on it
    // (permissionDenied: install the udev rule): from the kernel's errno
    // `error` of the failed open.
    static DeviceResult openFailure(const std::string& path, int error);

    ~HidPort() override;
    HidPort(const HidPort&) = delete;
    HidPort& operator=(const HidPort&) = delete;

    DeviceResult writeReport(std::span<const std::uint8_t, kReportSize> report) override;
    DeviceResult readReport(std::span<std::uint8_t, kPayloadSize> payload,
                            std::chrono::milliseconds timeout) override;

private:
    HidPort(hid_device_* device, std::string path);
    DeviceResult failed(DeviceCode code) const;

    hid_device_* device_;
    std::string path_;
};

} // namespace tr60
