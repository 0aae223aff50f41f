#include "model/ModelResult.h"

namespace tr60 {
namespace {
constexpr int kFirstModelOwnCode = static_cast<int>(ModelCode::busy);
} // namespace

std::optional<DeviceCode> deviceCodeOf(ModelCode code)
{
    const int value = static_cast<int>(code);
    if (value <= 0 || value >= kFirstModelOwnCode)
        return std::nullopt;
    return static_cast<DeviceCode>(value);
}

ModelResult fromDevice(const DeviceResult& result)
{
    if (result.ok())
        return {};
    return ModelResult::carrying(static_cast<ModelCode>(static_cast<int>(result.code())), result);
}

Bilingual describe(ModelCode code)
{
    if (const auto device = deviceCodeOf(code))
        return describe(*device);
    switch (code) {
    case ModelCode::ok:
        return {"", ""};
    case ModelCode::busy:
        return {"上一次键盘读写仍未结束", "another keyboard transfer is still running"};
    case ModelCode::unknownJob:
        return {"未知的键盘任务", "unknown keyboard job"};
    case ModelCode::noOutcome:
        return {"键盘任务没有结果", "the keyboard job left no outcome"};
    case ModelCode::playModeOutOfRange:
        return {
            "配置中宏的播放方式只能是 0、1 或 2，无法写入键盘",
            "the profile gives a macro a play mode other than 0, 1 or 2, which the keyboard cannot store"};
    case ModelCode::tooManyComboKeys:
        return {"配置中组合键的按键超过 58 个，无法写入键盘",
                "the profile gives a combination more keys than the 58 the keyboard can store"};
    case ModelCode::tooManyEmulationKeys:
        return {"配置中模拟击键的按键超过 56 个，无法写入键盘",
                "the profile gives an emulation more keys than the 56 the keyboard can store"};
    case ModelCode::macroTooLong:
        return {"配置中的宏超过键盘能存储的 65535 字节",
                "the profile gives a macro longer than the 65535 bytes the keyboard can store"};
    case ModelCode::numberOutOfRange:
        return {"配置中按键的数值超出键盘能存储的范围，无法写入键盘",
                "the profile gives a key a number beyond what the keyboard can store"};
    case ModelCode::noWorkerThread:
        return {"系统无法为键盘任务启动线程", "the system could not start a thread for the job"};
    case ModelCode::macroStepOutOfPlace:
        return {"配置中宏的按键和延时没有交替排列，键盘会把按键当作延时或把延时当作按键",
                "the profile gives a macro whose keys and delays do not alternate; the keyboard would take "
                "a key for a delay or a delay for a key"};
    case ModelCode::keyWithoutCode:
        return {
            "配置中的组合键、宏或模拟击键含有键盘没有键码的按键（例如多媒体键、F13），无法写入键盘",
            "the profile gives a combination, macro or emulation a key the keyboard has no code for (a media "
            "key, F13 and the like)"};
    }
    return {"未知的配置错误", "unknown configuration failure"};
}

bool concernsTheLink(ModelCode code)
{
    const auto device = deviceCodeOf(code);
    return device && concernsTheLink(*device);
}

} // namespace tr60
