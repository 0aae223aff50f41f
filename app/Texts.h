// Every sentence the program's windows show, in both interface languages,
// and the one look-up that picks the half for a language. Captions drawn
// over the pictures live with their places in resources/PictureLayout.h;
// everything else a window says is here, so that one sentence is written
// once and every window (and every coming one) says it the same way.
#pragma once

#include <QString>

#include <string_view>

#include "platform/Bilingual.h"

namespace tr60 {

// The half of `text` for `language` ("zh-CN" or "en-US").
inline QString text(const Bilingual& sentence, std::string_view language)
{
    return QString::fromUtf8(sentence.in(language));
}

namespace texts {

// ---- main window ----------------------------------------------------------
inline constexpr Bilingual kTitle{"TR60 编程软件 [版本 1.0.5]", "TR60 Programming Software [Ver 1.0.5]"};
// The key summary: the title, then one line per layer ("：" is full-width
// in both languages).
inline constexpr Bilingual kSummaryUpper{"\n\n上档键：", "\n\nKey settings L1："};
inline constexpr Bilingual kSummaryLower{"\n下档键：", "\nKey settings L2："};
inline constexpr Bilingual kUnknownMode{"未知模式 ", "Unknown mode "};
inline constexpr Bilingual kTrayExit{"关闭", "Exit"};

// Help: the user guide's file follows either sentence.
inline constexpr Bilingual kGuideMissing{"找不到用户指南：", "The user guide is missing: "};
inline constexpr Bilingual kGuideNoViewer{"找不到可以打开用户指南的程序，请用网页浏览器打开：",
                                          "No program to show the user guide was found. Open it in a web "
                                          "browser: "};

// Under "Keyboard is not connected!" when no keyboard was found at start.
inline constexpr Bilingual kKeyboardMissingSteps{
    "请插上键盘，然后重新启动程序。键盘已插上仍无法打开时，请把 packaging/60-tr60.rules 安装到 "
    "/etc/udev/rules.d，再重新插拔键盘。没有键盘也可以用 --simulate 启动程序试用。",
    "Plug the keyboard in, then start the program again. If it is plugged in but cannot be opened, install "
    "packaging/60-tr60.rules into /etc/udev/rules.d and replug it. To try the program without a keyboard, "
    "start it with --simulate."};

// After a reason for a keyboard that is there but cannot be opened.
inline constexpr Bilingual kInstallRuleHint{
    "（请把 packaging/60-tr60.rules 安装到 /etc/udev/rules.d，再重新插拔键盘）",
    " (install packaging/60-tr60.rules into /etc/udev/rules.d, then replug the keyboard)"};

inline constexpr Bilingual kSaveFailed{"保存配置失败：", "Could not save the profile: "};
inline constexpr Bilingual kOpenFailed{"打开配置失败：", "Could not open the profile: "};

// Ending the program (Enter, Escape, exit, the tray's Exit) with changes
// that were neither saved nor written to the keyboard.
inline constexpr Bilingual kUnsavedOnExit{"配置有未保存的修改。退出程序前是否保存为配置文件？",
                                          "The configuration has unsaved changes. Save them to a profile "
                                          "before exiting?"};
inline constexpr Bilingual kSaveChoice{"保存", "Save"};
inline constexpr Bilingual kDiscardChoice{"不保存并退出", "Exit without saving"};
inline constexpr Bilingual kStayChoice{"取消", "Cancel"};

// The keyboard went away.
inline constexpr Bilingual kUnpluggedSave{
    "键盘已断开。配置有未保存的修改，是否保存为配置文件？",
    "The keyboard was disconnected. Save the unsaved changes to a profile?"};
inline constexpr Bilingual kUnpluggedSaveAgain{
    "配置仍未保存。是否再试一次保存为配置文件？",
    "The changes are still unsaved. Try saving them to a profile again?"};

// ---- device jobs ----------------------------------------------------------
inline constexpr Bilingual kTransferFailed{"键盘读写失败：", "Keyboard transfer failed: "};
inline constexpr Bilingual kPreviousTransferRunning{"上一次键盘读写仍未结束，请稍后再试。",
                                                    "The previous keyboard transfer is still running; try "
                                                    "again later."};
// Shown while a command waits for a transfer left running by Cancel.
inline constexpr Bilingual kWaitingForPrevious{"正在等待上一次键盘读写结束……",
                                               "Waiting for the previous keyboard transfer to end…"};

// ---- key settings dialog ---------------------------------------------------
inline constexpr Bilingual kKeySettingsClose{"关闭", "Close"};
inline constexpr Bilingual kRecord{"开始录制", "Record"};
inline constexpr Bilingual kStopRecord{"停止录制", "Stop Rec"};
inline constexpr Bilingual kMacroTip{"温馨提示：录制框中单击鼠标右键可插入鼠标功能\n"
                                     "录制框中选中延时参数并双击鼠标左键可对其编辑",
                                     "Tip:Right of mouse click to insert mouse actions in\n"
                                     "record list. Select delay parameter and double click\n"
                                     "left of mouse to edit in record list."};
// The FN tile's tip says how FN works.
inline constexpr Bilingual kFnTip{"下档组合键,按键的上下档键须同时设置",
                                  "level down combination key,Keys level up and down must be set to FN"};
// Recording: the keyboard could not be taken (the reasons follow).
inline constexpr Bilingual kRecordingNoKeyboard{"无法独占键盘，不能录制：",
                                                "Cannot take over the keyboard for recording: "};
// One of those reasons: the window system would not give the keyboard to
// the recording window (its name follows in brackets).
inline constexpr Bilingual kRecordingNoWindowGrab{"窗口系统拒绝让本窗口独占键盘",
                                                  "the window system refused the keyboard grab"};
// Between two reasons, and around a name that follows one.
inline constexpr Bilingual kReasonSeparator{"；", "; "};
inline constexpr Bilingual kNameInBrackets{"（%1）", " (%1)"};
// Every keyboard the recording held went away mid-recording.
inline constexpr Bilingual kRecordingKeysEnded{"键盘已断开，录制已停止",
                                               "The keyboard was disconnected; the recording has stopped"};
// Shown while recording where only the focused window gets the keys (Wayland).
inline constexpr Bilingual kRecordingFocusOnly{
    "正在录制：仅记录本窗口获得焦点时的按键",
    "Recording: only keys typed while this window has the focus are "
    "recorded"};
// The record list's context menu.
inline constexpr Bilingual kMenuLeftButton{"鼠标左键", "Left Click"};
inline constexpr Bilingual kMenuRightButton{"鼠标右键", "Right Click"};
inline constexpr Bilingual kMenuMiddleButton{"鼠标中键", "Middle Click"};
inline constexpr Bilingual kMenuWheel{"滚轮", "Wheel"};
inline constexpr Bilingual kMenuPress{"按下", "Press"};
inline constexpr Bilingual kMenuRelease{"释放", "Release"};
inline constexpr Bilingual kMenuClick{"点击", "Click"};
inline constexpr Bilingual kMenuWheelUp{"前翻", "Up"};
inline constexpr Bilingual kMenuWheelDown{"后翻", "Down"};
inline constexpr Bilingual kMenuDelete{"删除", "Deleta"};
inline constexpr Bilingual kKeySettingsCannotOpen{"无法打开按键设置面板：", "Cannot open the key settings: "};
inline constexpr Bilingual kKeySettingsCannotShowPage{"无法显示这一页：", "Cannot show this page: "};

// ---- firmware update ------------------------------------------------------
inline constexpr Bilingual kVersionReadFailed{"读取键盘版本失败",
                                              "Failed on reading keyboard version infomation"};
inline constexpr Bilingual kFirmwareAlreadyRunning{"正在发送固件，请等待发送结束。",
                                                   "The firmware is being sent; wait until it is done."};
// The keyboard's settings could not be read for the backup.
inline constexpr Bilingual kFlashWithoutBackup{"无法备份键盘设置（%1）。\n是否不备份直接更新固件？",
                                               "The keyboard's settings could not be backed up (%1).\n"
                                               "Update the firmware without a backup?"};

} // namespace texts
} // namespace tr60
