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
    // Opens the first one found; null with a one-line reason otherwise.
    static std::unique_ptr<HidPort> open(std::string& reason);
    // Why the device node at `path` does not open, in words a user can act
    // on ("permission denied on /dev/hidraw3: install packaging/60-tr60.rules"):
    // from the kernel's errno `error` of the failed open.
    static std::string openFailureReason(const std::string& path, int error);

    ~HidPort() override;
    HidPort(const HidPort&) = delete;
    HidPort& operator=(const HidPort&) = delete;

    bool writeReport(std::span<const std::uint8_t, kReportSize> report) override;
    bool readReport(std::span<std::uint8_t, kPayloadSize> payload,
                    std::chrono::milliseconds timeout) override;
    std::string error() const override { return error_; }

private:
    HidPort(hid_device_* device, std::string path);
    void failed(const char* what);

    hid_device_* device_;
    std::string path_;
    std::string error_;
};

} // namespace tr60
