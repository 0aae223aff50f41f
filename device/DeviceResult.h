// What the device layer says when something fails: the cause as a code a
// front end renders in either language (describe), and the detail the code
// cannot say (a path, the port's own words, how long it waited).
#pragma once

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace tr60 {

enum class DeviceCode : int {
    ok = 0,
    notOpen,             // an image or transfer call on a closed device
    noKeyboard,          // no configuration interface found
    permissionDenied,    // detail: the device node
    cannotOpen,          // detail: the device node and why
    simulatedUnusable,   // detail: what is wrong with the simulated keyboard's state
    traceUnwritable,     // detail: the trace file and why
    noSuchKey,           // detail: the key and level asked for
    malformedDefinition, // detail: what in the int array is wrong
    cannotCarry,         // detail: what the key record cannot hold
    noRoom,              // detail: how much room the caller must give
    writeFailed,         // detail: the port's words
    readFailed,          // detail: the port's words
    noAnswer,            // detail: how long the read waited
    disconnected,
    answerNeverEnds, // detail: how many reports were read
    notKept,         // the simulated keyboard could not store what it received; detail: why
    firmwareEmpty,
    firmwareNotHex, // detail: the line that is not a record
    answerCutShort, // detail: how much of the answer came before its end
};

using DeviceResult = Result<DeviceCode>;

// (Header only: the simulated keyboard uses these without linking the device layer.)

inline Bilingual describe(DeviceCode code)
{
    switch (code) {
    case DeviceCode::ok:
        return {"", ""};
    case DeviceCode::notOpen:
        return {"键盘未打开", "keyboard not open"};
    case DeviceCode::noKeyboard:
        return {"没有找到 TR60 键盘", "no TR60 keyboard found"};
    case DeviceCode::permissionDenied:
        return {"没有打开键盘设备的权限（请安装 packaging/60-tr60.rules）",
                "permission denied on the keyboard's device (install packaging/60-tr60.rules)"};
    case DeviceCode::cannotOpen:
        return {"无法打开键盘", "cannot open the keyboard"};
    case DeviceCode::simulatedUnusable:
        return {"模拟键盘无法使用", "the simulated keyboard cannot be used"};
    case DeviceCode::traceUnwritable:
        return {"无法写入报告记录文件", "cannot write the trace file"};
    case DeviceCode::noSuchKey:
        return {"没有这个按键", "there is no such key"};
    case DeviceCode::malformedDefinition:
        return {"按键定义格式错误", "the key definition is malformed"};
    case DeviceCode::cannotCarry:
        return {"键盘的按键记录容纳不下这个定义", "the keyboard's key record cannot carry this definition"};
    case DeviceCode::noRoom:
        return {"为应答留出的空间不够", "not enough room given for the answer"};
    case DeviceCode::writeFailed:
        return {"向键盘发送数据失败", "sending to the keyboard failed"};
    case DeviceCode::readFailed:
        return {"从键盘读取数据失败", "reading from the keyboard failed"};
    case DeviceCode::noAnswer:
        return {"键盘没有应答", "no answer from the keyboard"};
    case DeviceCode::disconnected:
        return {"键盘已断开", "keyboard disconnected"};
    case DeviceCode::answerNeverEnds:
        return {"键盘的应答没有结束", "the keyboard's answer did not end"};
    case DeviceCode::notKept:
        return {"模拟键盘无法保存收到的数据", "the simulated keyboard could not keep what was written"};
    case DeviceCode::firmwareEmpty:
        return {"固件文件是空的", "the firmware file is empty"};
    case DeviceCode::firmwareNotHex:
        return {"固件文件不是 Intel HEX 文件", "the firmware file is not an Intel HEX file"};
    case DeviceCode::answerCutShort:
        return {"键盘的应答不完整", "the keyboard's answer ended too early"};
    }
    return {"未知的键盘错误", "unknown keyboard failure"};
}

// A failure with what was being done put in front of its detail ("reading
// the light image, waited 3000 ms"); a success as it is.
inline DeviceResult whileDoing(Bilingual step, DeviceResult result)
{
    if (result.ok()) {
        return result;
    }
    return failureAt(result.code(), result, step.en, step.zh, {"，", ", "});
}

// True for the failures of the exchange with the keyboard itself, where
// checking the cable (or replugging) is the next step; false for the ones
// that no cable mends (a definition too big, a file that cannot be written).
inline bool concernsTheLink(DeviceCode code)
{
    switch (code) {
    case DeviceCode::noKeyboard:
    case DeviceCode::writeFailed:
    case DeviceCode::readFailed:
    case DeviceCode::noAnswer:
    case DeviceCode::disconnected:
    case DeviceCode::answerNeverEnds:
    case DeviceCode::answerCutShort:
        return true;
    default:
        return false;
    }
}

} // namespace tr60
