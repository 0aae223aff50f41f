// The commands that talk to the keyboard directly: detect, version,
// firmware; and udev-rule, which prints the rule that lets a user reach it.

#include "cli/Commands.h"
#include "cli/Progress.h"
#include "cli/UdevRule.h"
#include "device/FirmwareCheck.h"
#include "device/FirmwareTransfer.h"
#include "device/TR60HWI.h"
#include "platform/FileAccess.h"

namespace tr60::cli {
namespace {

// The firmware dialog's outcome texts, English edition.
constexpr std::string_view kFirmwareDone =
    "The Firmware is downloaded successfully.\n"
    "Please keep the USB plug in until three indicator lights flash simultaneously.\n"
    "Then firmware updated completely,pleased unplug the USB and plug in.";
constexpr std::string_view kFirmwareFailed = "Firmware download failed.";
constexpr std::string_view kFirmwareUnopened = "Can't open firmware file";
// Far above any firmware image of the keyboard's flash, far below what would exhaust memory.
constexpr std::size_t kMostFirmwareFileBytes = 64u << 20;

// The version text up to its first zero as UTF-8. The library widens each
// byte of the keyboard's answer to one character (Latin-1), so every
// character is below 0x100 and takes one or two bytes.
std::string versionUtf8(const wchar_t* text, std::size_t capacity)
{
    std::string result;
    for (std::size_t i = 0; i < capacity && text[i] != L'\0'; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            result += static_cast<char>(c);
        } else {
            result += static_cast<char>(0xC0 | c >> 6);
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return result;
}

int detectCommand(std::span<const std::string> args, CommandIo& io)
{
    int code = kExitOk;
    if (!expectArguments(args, 0, "detect", io, code)) {
        return code;
    }
    std::string reason;
    if (!keyboardPresent(reason)) {
        if (portOptions().simulatedStatePath) {
            return fail(io, "no TR60 keyboard found: " + reason);
        }
        return fail(io, "no TR60 keyboard found: plug it in, check its access with \"tr60ctl udev-rule\", "
                        "or use --simulate");
    }
    io.out << "TR60 keyboard found\n";
    return kExitOk;
}

int versionCommand(std::span<const std::string> args, CommandIo& io)
{
    int code = kExitOk;
    if (!expectArguments(args, 0, "version", io, code)) {
        return code;
    }
    CTR51HWI device;
    if (!openKeyboard(device, io)) {
        return kExitFailure;
    }
    wchar_t text[64] = {};
    if (!device.ReadKeyboardVersion(text)) {
        return fail(io, device.lastError() + "; check the cable and try again");
    }
    io.out << versionUtf8(text, std::size(text)) << '\n';
    return kExitOk;
}

int firmwareCommand(std::span<const std::string> args, CommandIo& io)
{
    int code = kExitOk;
    if (!expectArguments(args, 1, "firmware FILE", io, code)) {
        return code;
    }
    const std::string& path = args[0];
    std::string text;
    if (const FileResult read = readWholeFile(path, kMostFirmwareFileBytes, text); !read) {
        return fail(io, std::string(kFirmwareUnopened) + ": " + renderResult(read, kLanguageEnglishTag));
    }
    // Nothing is sent from a file the library would send only in part.
    if (const auto check = checkFirmwareText(text); !check.ok()) {
        return fail(io, std::string(kFirmwareFailed) + " " + path +
                            " is refused, nothing was sent: " + firmwareFaultText(check, "en-US"));
    }
    CTR51HWI device;
    if (!openKeyboard(device, io)) {
        return kExitFailure;
    }
    const bool sent = runWithProgress(io, kFirmwareProgressEnd, [&](WindowHandle window) {
        return device.WriteFirmwareToKeyboard(text.c_str(), static_cast<int>(text.size()), window);
    });
    if (!sent) {
        return fail(io, std::string(kFirmwareFailed) + " " + device.lastError() +
                            "; check the file and the cable, then try again");
    }
    io.out << kFirmwareDone << '\n';
    return kExitOk;
}

int udevRuleCommand(std::span<const std::string> args, CommandIo& io)
{
    int code = kExitOk;
    if (!expectArguments(args, 0, "udev-rule", io, code)) {
        return code;
    }
    io.out << kUdevRule;
    return kExitOk;
}

} // namespace

TR60_COMMAND("detect", "tell whether a keyboard is attached", detectCommand);
TR60_COMMAND("version", "print the keyboard's firmware version text", versionCommand);
TR60_COMMAND("firmware FILE", "send a firmware file (Intel HEX text) to the keyboard", firmwareCommand);
TR60_COMMAND("udev-rule", "print the udev rule that gives the logged-in user the keyboard", udevRuleCommand);

} // namespace tr60::cli
