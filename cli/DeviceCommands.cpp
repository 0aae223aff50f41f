// The commands that talk to the keyboard directly: detect, version,
// firmware; and udev-rule, which prints the rule that lets a user reach it.

#include "cli/DeviceCommands.h"
#include "cli/HeldSignals.h"
#include "cli/ProfileCommands.h"
#include "cli/Progress.h"
#include "cli/UdevRule.h"
#include "device/FirmwareCheck.h"
#include "device/FirmwareTransfer.h"
#include "device/TR60HWI.h"
#include "platform/FileAccess.h"
#include "platform/MessageText.h"
#include "profile/KeyboardBackup.h"

namespace tr60::cli {
namespace {

// The firmware dialog's outcome texts, English edition.
const std::string kFirmwareDone = kFirmwareDownloaded.en;
const std::string kFirmwareFailed = kFirmwareDownloadFailed.en;
const std::string kFirmwareUnopened = kFirmwareFileUnopened.en;
const std::string kFirmwareNotStoppedHalfway =
    "\ntr60ctl: the firmware is being sent; stopping halfway would leave the keyboard without a whole one, "
    "so tr60ctl ends when the transfer has ended\n";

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

} // namespace

int detectCommand(std::span<const std::string> args, CommandIo& io)
{
    int code = kExitOk;
    if (!expectArguments(args, 0, "detect", io, code)) {
        return code;
    }
    if (const DeviceResult found = findKeyboard(io.ports); !found) {
        if (io.ports.simulatedStatePath) {
            return fail(io, "no TR60 keyboard found: " + renderResult(found, "en-US"));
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
        return fail(io, resultText(device.lastError()));
    }
    // The keyboard's bytes, shown without acting on the terminal.
    io.out << escapedForMessage(versionUtf8(text, std::size(text))) << '\n';
    return kExitOk;
}

int firmwareCommand(std::span<const std::string> args, CommandIo& io)
{
    constexpr std::string_view usage = "usage: tr60ctl firmware [--no-backup] FILE";
    bool backup = true;
    std::vector<std::string> words;
    for (const std::string& arg : args) {
        if (arg == "--no-backup")
            backup = false;
        else
            words.push_back(arg);
    }
    if (words.size() != 1)
        return usageError(io, usage);
    const std::string& path = words[0];
    std::string text;
    if (const FileResult read = readWholeFile(path, kMostFirmwareFileBytes, text); !read) {
        return fail(io, kFirmwareUnopened + ": " + renderResult(read, kLanguageEnglishTag));
    }
    // Nothing is sent from a file the library would send only in part.
    if (const auto check = checkFirmwareText(text); !check.ok()) {
        return fail(io, kFirmwareFailed + " " + path + " is refused, nothing was sent: " +
                            firmwareFaultText(check, kLanguageEnglishTag));
    }
    text.resize(firmwareTextToSend(text).size());
    const auto config = clearedConfiguration();
    config->language = kLanguageEnglishTag;
    if (!openKeyboard(config->device, io)) {
        return kExitFailure;
    }
    JobSlot slot; // ends (waiting for its worker) before the configuration
    // The keyboard's keys and colours go to a backup before the first
    // record: after the update the user can write them back.
    std::string backupPath;
    if (backup) {
        BackupResult saved;
        if (!slot.tryStart([&] {
                saved = backUpKeyboard(*config, keyboardBackupFolder(), backupPath, io.transferTiming);
                return JobOutcome{}; // what happened is in `saved`
            })) {
            return fail(io, resultText(ModelResult::failure(ModelCode::busy)));
        }
        slot.waitIdle();
        // A job the system had no thread for never ran: there is no backup.
        if (const std::optional<JobOutcome> ran = slot.takeLastOutcome(); ran && !ran->ok()) {
            return fail(io,
                        "no backup of the keyboard's settings, nothing was sent: " + resultText(ran->result));
        }
        if (!saved) {
            // The cable only where the keyboard did not answer, not where the backup could not be saved.
            const char* nextStep = saved.code() == BackupCode::readFailed
                                       ? "; check the cable, or update without a backup with --no-backup"
                                       : "; to update without one, give --no-backup";
            return fail(io, "no backup of the keyboard's settings, nothing was sent: " +
                                renderResult(saved, kLanguageEnglishTag) + nextStep);
        }
    }
    const std::string backupNote =
        backupPath.empty() ? std::string() : "\n" + std::string(kBackupIsIn.en) + backupPath;
    // The job's outcome says why it failed, also when it never ran.
    ModelResult sent = ModelResult::failure(ModelCode::busy);
    int heldSignal = 0;
    const bool ok = [&] {
        const HeldTerminationSignals held(kFirmwareNotStoppedHalfway);
        const bool done = runWithProgress(io, kFirmwareProgressEnd, [&](WindowHandle window) {
            if (!slot.tryStart([&] {
                    config->device.WriteFirmwareToKeyboard(text.c_str(), static_cast<int>(text.size()),
                                                           window);
                    return JobOutcome{fromDevice(config->device.lastError())};
                }))
                return false;
            slot.waitIdle();
            sent = slot.takeLastOutcome()
                       .value_or(JobOutcome{ModelResult::failure(ModelCode::noOutcome)})
                       .result;
            return sent.ok();
        });
        heldSignal = held.caught();
        return done;
    }();
    if (!ok) {
        return exitCodeAfterHeld(fail(io, kFirmwareFailed + " " + resultText(sent) + backupNote), heldSignal);
    }
    io.out << kFirmwareDone << backupNote << '\n';
    return exitCodeAfterHeld(kExitOk, heldSignal);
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

} // namespace tr60::cli
