// Every text the key settings dialog shows, in both languages.
#pragma once

#include "platform/Bilingual.h"

namespace tr60::keymaptext {

inline constexpr Bilingual kTitle{"按键设置面板", "Key Settings"};
inline constexpr Bilingual kTabs[7] = {
    {"单/组合键", "Uni/Combo"}, {"宏定义", "Macro"},    {"模拟击键", "Emulate"}, {"多媒体", "Multimedia"},
    {"鼠标", "Mouse"},          {"操控键", "Function"}, {"电源键", "Power"},
};
inline constexpr Bilingual kClear{"清空配置", "Clear"};
inline constexpr Bilingual kOk{"确定", "OK"};
inline constexpr Bilingual kCancel{"取消", "Cancel"};
inline constexpr Bilingual kClose{"关闭", "Close"};

// Page 1.
inline constexpr Bilingual kUniques{"单键", "Uniques"};
inline constexpr Bilingual kCombo{"组合键", "Combo"};
inline constexpr Bilingual kPressAKey{"请输入一个单键：", "Press a key:"};
inline constexpr Bilingual kRecord{"开始录制", "Record"};
inline constexpr Bilingual kStopRecord{"停止录制", "Stop Rec"};
inline constexpr Bilingual kNew{"新建", "New"};
inline constexpr Bilingual kDelete{"删除", "Delete"};
inline constexpr Bilingual kComboList{"组合键列表", "Combo List"};
inline constexpr Bilingual kRecordList{"录制框", "Record List"};

// Page 2.
inline constexpr Bilingual kTimesPlay{"次数播放", "Times Play"};
inline constexpr Bilingual kPressPlay{"按下播放，释放停止", "Press play, release stop"};
inline constexpr Bilingual kTogglePlay{"按键开/关播放", "Press to play/stop"};
inline constexpr Bilingual kAutoDelay{"自动延时", "Auto delay"};
inline constexpr Bilingual kRecordDelay{"记录延时", "Record delay"};
inline constexpr Bilingual kRemove{"删除", "Remove"};
inline constexpr Bilingual kMacroList{"宏列表", "Macro List"};
inline constexpr Bilingual kTimes{"次", "times"};
inline constexpr Bilingual kMilliseconds{"毫秒", "ms"};
inline constexpr Bilingual kMacroTip{"温馨提示：录制框中单击鼠标右键可插入鼠标功能\n"
                                     "录制框中选中延时参数并双击鼠标左键可对其编辑",
                                     "Tip:Right of mouse click to insert mouse actions in\n"
                                     "record list. Select delay parameter and double click\n"
                                     "left of mouse to edit in record list."};

// Page 3.
inline constexpr Bilingual kEmuList{"模拟击键列表", "Emu List"};
inline constexpr Bilingual kDelay{"延时", "Delay"};

// Page 6: the FN tile's tip says how FN works.
inline constexpr Bilingual kFnTip{"下档组合键,按键的上下档键须同时设置",
                                  "level down combination key,Keys level up and down must be set to FN"};

// When the dialog cannot open.
inline constexpr Bilingual kCannotOpen{"无法打开按键设置面板：", "Cannot open the key settings: "};

} // namespace tr60::keymaptext
