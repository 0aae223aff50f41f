// TR60HWI — the keyboard's device library.
//
// One CTR51HWI object finds the keyboard, keeps the in-memory image of every
// key definition (84 keys on two levels) and of the 252-byte light image,
// moves them to and from the keyboard report by report, reads the version
// text and sends firmware files.
//
// Numbers: levels are 0 and 1 here (1 and 2 on the wire); keys are 1..84.
// Every report is 65 bytes, report id 0 and a 64-byte payload; the bytes of
// each exchange are in device/ConfigTransfer.h and device/FirmwareTransfer.h,
// the key records in device/KeyDefine.h.
//
// Results: every method returns a success flag. When one returns false,
// lastError() holds why, as the device layer's result (device/DeviceResult.h):
// a code that front ends render in either language with renderResult, and
// the detail (the device node, the port's own words, how long a read
// waited). A success clears it. DetectDevice never touches it (it is the one
// call a front end makes while a worker drives the device). Methods other
// than DetectDevice, __createDev, __closeDev and isOpen fail with notOpen on
// a closed object.
//
// Progress is posted (never sent) as message 0x467 to the window passed in,
// lParam 0: wParam = level*84 + key-1 (0..167) after each key for key-image
// transfers, 1..150 over the lines for firmware. A null window gets nothing.
//
// Threads: the object is not locked; one thread at a time drives it (the
// worker of a device job), and a read waits at most the read time-out.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "device/ReportPort.h"
#include "platform/Export.h"
#include "platform/WindowHandle.h"

class CKeyboardUtil;
class CKeyboardDefine;

class TR60HWI_EXPORT CTR51HWI {
public:
    // Opens a port for the keyboard, or says why none opened.
    using PortOpener = std::function<tr60::OpenedPort()>;
    // True when a keyboard interface is present; opens nothing.
    using PresenceCheck = std::function<bool()>;

    // The keyboard of default PortOptions (hidraw, reads waiting 3000 ms)
    // until setPortOptions chooses another.
    CTR51HWI();
    // Another keyboard (tests, tools): its ports come from `opener`; reads wait
    // `readTimeout`, or the default PortOptions' time-out when it is not given.
    CTR51HWI(PortOpener opener, PresenceCheck presence,
             std::optional<std::chrono::milliseconds> readTimeout = std::nullopt);
    ~CTR51HWI();
    // One transport, one owner.
    CTR51HWI(const CTR51HWI&) = delete;
    CTR51HWI& operator=(const CTR51HWI&) = delete;

    // The keyboard that DetectDevice looks for and the next __createDev opens
    // (tr60::openKeyboardPort): hidraw or the simulated keyboard, the trace,
    // the read time-out. A port already open stays until __closeDev.
    void setPortOptions(const tr60::PortOptions& options);
    // The options set last (the defaults for a device with its own opener).
    const tr60::PortOptions& portOptions() const;

    // True when a keyboard interface is present; opens nothing and leaves
    // lastError() as it was, so it may be asked while a worker transfers.
    bool DetectDevice();
    // Opens the first keyboard found with an empty image (no definitions, light
    // all 0); true at once when already open. False, staying closed, when none
    // is found or it cannot be opened: lastError() says which and why.
    bool __createDev();
    // Drops the image and closes the port; always true.
    bool __closeDev();
    bool isOpen() const;

    // Deletes every stored definition of both levels; the light image stays.
    bool prepare();
    // Layouts of `definition`: see device/KeyDefine.h. `length` is the number
    // of ints in `definition`. True when the definition was stored (a macro
    // without items stores an empty key); false, storing nothing, for a
    // malformed array or a definition its record cannot carry.
    bool setKeyConfiguration(int level, int key, const int* definition, int length);
    // Writes the stored definition (an empty key as 0, 0). False, writing
    // nothing, when it needs more than `capacity` ints; tr60::kMostDefinitionInts
    // (device/KeyDefine.h) is room for any.
    bool getKeyConfiguration(int level, int key, int* definition, int capacity);
    // The light image: 252 ints, key-major, three colour components a key in
    // the caller's order. Stores the low byte of each, then sends the image;
    // false when a report could not be sent (the image stays stored).
    bool setKeyboardLightArea(const int* colours);
    // Writes the 252 stored bytes as ints 0..255 (room for 252 ints).
    bool getKeyboardLightArea(int* colours);

    // The exchanges (device/ConfigTransfer.h). Each stops at the first failed
    // report; a read the keyboard does not answer within the read time-out
    // fails, as does an answer that never ends.
    bool writeKeyConfigurationToDev(tr60::WindowHandle progressWindow);
    // Replaces the slots the keyboard sends a record for and keeps the others
    // (call prepare first for a clean table). Records read before a failure
    // stay stored; records no definition can be are skipped, their slot empty.
    bool readKeyDefinationFromDev(tr60::WindowHandle progressWindow);
    // Light bytes past the 252 are dropped; those read before a failure stay.
    // An answer that ends before all 252 bytes came fails.
    bool readKeyLightFromDev();
    // Writes 62 characters into `text` (room for at least 62): payload bytes
    // 2..63 of the answer widened one to one (Latin-1; the keyboard pads its
    // ASCII text with zero bytes, and no terminator is added beyond them).
    // Unchanged on failure.
    bool ReadKeyboardVersion(wchar_t* text);
    // Reads the version into one buffer of 64 characters, always terminated,
    // and returns it whatever the outcome (on failure it keeps the text of the
    // last success, empty before one).
    const wchar_t* getHardwareVersion();
    // Intel HEX text, `size` bytes or up to its NUL (device/FirmwareTransfer.h).
    // False, sending nothing, for no text, size <= 0 or a first character
    // other than ':'; false after the lines sent so far for a line not
    // starting with ':' or a failed report.
    bool WriteFirmwareToKeyboard(const char* text, int size, tr60::WindowHandle progressWindow);

    // Why the last call failed (a success after a success).
    const tr60::DeviceResult& lastError() const;

private:
    // requireOpen, then `exchange()`, whose result becomes lastError().
    template <class Exchange> bool run(Exchange exchange);
    bool requireOpen();
    bool succeed();
    bool failWith(tr60::DeviceResult result);
    bool failWith(tr60::DeviceCode code, std::string detail = {}, std::string detailZh = {});

    PortOpener opener_;
    PresenceCheck presence_;
    std::optional<std::chrono::milliseconds> readTimeout_;
    tr60::PortOptions options_;
    std::unique_ptr<CKeyboardUtil> transport_;
    std::unique_ptr<CKeyboardDefine> model_;
    wchar_t versionText_[64] = {};
    tr60::DeviceResult lastError_;
};
