// TR60HWI — the keyboard's device library.
//
// One CTR51HWI object finds the keyboard, keeps the in-memory image of every
// key definition (84 keys on two levels) and of the 252-byte light image,
// moves them to and from the keyboard report by report, reads the version
// text and sends firmware files.
//
// Levels are 0 and 1 here (1 and 2 on the wire); keys are 1..84.
// Every method returns a success flag; when one returns false, lastError()
// holds a one-line reason for front ends to show. Methods other than
// DetectDevice/__createDev/__closeDev return false on a closed object.
//
// Progress is posted (never sent) as message 0x467 to the window passed in:
// wParam (level)*84 + key-1 (0..167) per key for key-image transfers,
// 1..150 for firmware.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "device/ReportPort.h"
#include "platform/WindowHandle.h"

class CKeyboardUtil;
class CKeyboardDefine;

class CTR51HWI {
public:
    // Opens a port for the keyboard, or returns null with a one-line reason.
    using PortOpener = std::function<std::unique_ptr<tr60::ReportPort>(std::string& reason)>;
    // True when a keyboard interface is present; opens nothing.
    using PresenceCheck = std::function<bool()>;

    // The process's keyboard: tr60::openKeyboardPort and tr60::keyboardPresent,
    // reads waiting tr60::portOptions().readTimeout (taken when opening).
    CTR51HWI();
    // Another keyboard (tests, tools): its ports come from `opener`; reads wait
    // `readTimeout`, or tr60::portOptions().readTimeout when it is not given.
    CTR51HWI(PortOpener opener, PresenceCheck presence,
             std::optional<std::chrono::milliseconds> readTimeout = std::nullopt);
    ~CTR51HWI();
    // One transport, one owner.
    CTR51HWI(const CTR51HWI&) = delete;
    CTR51HWI& operator=(const CTR51HWI&) = delete;

    bool DetectDevice();
    bool __createDev();
    bool __closeDev();
    bool isOpen() const;

    bool prepare();
    // Layouts of `definition`: see device/KeyDefine.h. `length` is the number
    // of ints in `definition`. True when the definition was stored (a macro
    // without items stores an empty key); false, storing nothing, for a
    // malformed array or a definition its record cannot carry.
    bool setKeyConfiguration(int level, int key, const int* definition, int length);
    // Writes the stored definition (an empty key as 0, 0). False, writing
    // nothing, when it needs more than `capacity` ints.
    bool getKeyConfiguration(int level, int key, int* definition, int capacity);
    // 252 ints, the low byte of each kept; stores them, then sends the image.
    // False when a report could not be sent (the image stays stored).
    bool setKeyboardLightArea(const int* colours);
    bool getKeyboardLightArea(int* colours); // room for 252 ints

    // The exchanges (device/ConfigTransfer.h). Each stops at the first failed
    // report; a read the keyboard does not answer within the read time-out
    // fails. Definitions read before a failure stay stored.
    bool writeKeyConfigurationToDev(tr60::WindowHandle progressWindow);
    bool readKeyDefinationFromDev(tr60::WindowHandle progressWindow);
    bool readKeyLightFromDev();
    // Writes 62 characters, payload bytes 2..63 widened one to one (Latin-1;
    // the keyboard pads its ASCII text with zero bytes). Unchanged on failure.
    bool ReadKeyboardVersion(wchar_t* text);
    // Reads the version into one buffer of 64 characters, always terminated,
    // and returns it whatever the outcome.
    const wchar_t* getHardwareVersion();
    // Intel HEX text, `size` bytes or up to its NUL (device/FirmwareTransfer.h).
    bool WriteFirmwareToKeyboard(const char* text, int size, tr60::WindowHandle progressWindow);

    // Reason of the last failure ("" after a success).
    const std::string& lastError() const;

private:
    bool requireOpen();
    bool succeed();
    bool failWith(std::string reason);

    PortOpener opener_;
    PresenceCheck presence_;
    std::optional<std::chrono::milliseconds> readTimeout_;
    std::unique_ptr<CKeyboardUtil> transport_;
    std::unique_ptr<CKeyboardDefine> model_;
    wchar_t versionText_[64] = {};
    std::string lastError_;
};
