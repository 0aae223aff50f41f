#include "sim/SimResult.h"

namespace tr60 {

Bilingual describe(SimCode code)
{
    switch (code) {
    case SimCode::ok:
        return {"", ""};
    case SimCode::malformedLine:
        return {"状态文件中有一行格式错误", "a line of the state file is malformed"};
    case SimCode::stateUnreadable:
        return {"无法读取模拟键盘的状态文件", "cannot read the simulated keyboard's state file"};
    case SimCode::stateBroken:
        return {"模拟键盘的状态文件有错误，请修正或删除该文件",
                "the simulated keyboard's state file is broken; correct or delete that file"};
    case SimCode::stateUnsaved:
        return {"无法保存模拟键盘的状态文件", "cannot save the simulated keyboard's state file"};
    }
    return {"模拟键盘出错", "the simulated keyboard failed"};
}

} // namespace tr60
