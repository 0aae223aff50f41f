// Where things lie on the pictures of libTR60RES.
//
// Every window is sized to its background picture and finds its buttons by
// rectangle, so the pictures and the windows must agree on these numbers.
// For the main window, the progress, backlight and multi-key dialogs the
// rectangles are the windows' own element tables; for the firmware and key
// settings dialogs, whose tables give identifiers but not all places, the
// pictures fix the places and this header is where a window reads them.
//
// Plain C++ data, no Qt: the generator draws from it, the tests check the
// pictures against it, and the windows build their elements, pictures,
// colour keys and captions from it.
// Rectangles are client pixels; right and bottom are exclusive.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "catalog/KeyTable.h"
#include "catalog/Rect.h"
#include "platform/Bilingual.h"

namespace tr60::res {

using tr60::Rect;

struct Size {
    int width, height;
};

struct Rgb {
    int red, green, blue;
};

// A clickable picture element: its look is cut from the hover and active
// pictures at its rectangle.
struct Element {
    int id;
    Rect rect;
};

// A text the window draws itself over the picture (captions, titles), with
// its rectangle; the pictures leave room for it and never paint it.
struct Caption {
    Rect rect;
    Bilingual text;
    // The text element's identifier in its window; 0 where the window
    // numbers its captions itself. A caption that labels a picture element
    // carries that element's identifier.
    int id = 0;
};

// ---- the 84 keys ---------------------------------------------------------

// The keys on the main window's keyboard picture, their labels and the
// layers' names are the catalogue's key table (catalog/KeyTable.h): key
// number n (1..84) is tr60::kKeyTable[n - 1]; its element identifier is 99 + n.
using tr60::kKeyCount;

// The keys on the backlight and multi-key pictures (their own, tighter table).
inline constexpr std::array<Rect, kKeyCount> kBacklightKeys{{
    {21, 103, 68, 148},   {72, 103, 119, 148},  {123, 103, 170, 148}, {174, 103, 221, 148},
    {225, 103, 272, 148}, {276, 103, 323, 148}, {327, 103, 374, 148}, {378, 103, 425, 148},
    {429, 103, 476, 148}, {480, 103, 527, 148}, {532, 103, 579, 148}, {583, 103, 630, 148},
    {634, 103, 681, 148}, {685, 103, 732, 148}, {737, 103, 784, 148}, {788, 103, 835, 148},
    {21, 154, 68, 199},   {72, 154, 119, 199},  {123, 154, 170, 199}, {174, 154, 221, 199},
    {225, 154, 272, 199}, {276, 154, 323, 199}, {327, 154, 374, 199}, {378, 154, 425, 199},
    {429, 154, 476, 199}, {480, 154, 527, 199}, {532, 154, 579, 199}, {583, 154, 630, 199},
    {634, 154, 681, 199}, {685, 154, 785, 199}, {789, 154, 836, 199}, {21, 204, 96, 249},
    {100, 204, 147, 249}, {151, 204, 198, 249}, {202, 204, 249, 249}, {253, 204, 300, 249},
    {304, 204, 351, 249}, {355, 204, 402, 249}, {406, 204, 453, 249}, {457, 204, 504, 249},
    {508, 204, 555, 249}, {559, 204, 606, 249}, {611, 204, 658, 249}, {662, 204, 709, 249},
    {713, 204, 785, 249}, {789, 204, 836, 249}, {21, 255, 108, 300},  {112, 255, 159, 300},
    {163, 255, 210, 300}, {214, 255, 261, 300}, {265, 255, 312, 300}, {316, 255, 363, 300},
    {367, 255, 414, 300}, {418, 255, 465, 300}, {469, 255, 516, 300}, {520, 255, 567, 300},
    {571, 255, 618, 300}, {622, 255, 669, 300}, {673, 255, 785, 300}, {789, 255, 836, 300},
    {21, 305, 138, 350},  {142, 305, 189, 350}, {193, 305, 240, 350}, {244, 305, 291, 350},
    {295, 305, 342, 350}, {346, 305, 393, 350}, {397, 305, 444, 350}, {448, 305, 495, 350},
    {499, 305, 546, 350}, {551, 305, 598, 350}, {602, 305, 649, 350}, {653, 305, 735, 350},
    {739, 305, 786, 350}, {790, 305, 837, 350}, {21, 356, 68, 401},   {72, 356, 119, 401},
    {122, 356, 169, 401}, {173, 356, 529, 401}, {533, 356, 580, 401}, {584, 356, 631, 401},
    {635, 356, 682, 401}, {686, 356, 733, 401}, {737, 356, 784, 401}, {788, 356, 835, 401},
}};

// ---- helpers for building the tables --------------------------------------

namespace detail {

template <std::size_t A, std::size_t B>
constexpr std::array<Element, A + B> join(const std::array<Element, A>& a, const std::array<Element, B>& b)
{
    std::array<Element, A + B> out{};
    for (std::size_t i = 0; i < A; ++i)
        out[i] = a[i];
    for (std::size_t i = 0; i < B; ++i)
        out[A + i] = b[i];
    return out;
}

// N list rows of one column, identifiers firstId, firstId + 1, ...
template <std::size_t N>
constexpr std::array<Element, N> rows(int firstId, int left, int right, int top, int pitch, int height)
{
    std::array<Element, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const int y = top + static_cast<int>(i) * pitch;
        out[i] = {firstId + static_cast<int>(i), {left, y, right, y + height}};
    }
    return out;
}

} // namespace detail

// Whether a caption is the label of a button: it starts inside the button
// and its middle lies over it (a caption that only touches a button's edge,
// as a layer indicator does the layer switch, labels something else).
constexpr bool labels(Rect caption, Rect button)
{
    const int across2 = caption.left + caption.right;
    return button.top <= caption.top && caption.top < button.bottom && 2 * button.left <= across2 &&
           across2 < 2 * button.right;
}

// Where a captioned button's art lies inside its element rectangle: windows
// draw a caption centred across its rectangle and from its top, one line of
// `lineHeight` pixels, so the art is centred on that line both ways (as large
// as the element rectangle allows). The element rectangle itself stays what
// the window hit-tests and lights.
constexpr Rect captionedArt(Rect button, Rect caption, int lineHeight)
{
    const int across2 = caption.left + caption.right; // twice the caption's centre
    const int down2 = 2 * caption.top + lineHeight;
    const int halfWidth2 = std::min(across2 - 2 * button.left, 2 * button.right - across2);
    const int halfHeight2 = std::min(down2 - 2 * button.top, 2 * button.bottom - down2);
    return {(across2 - halfWidth2) / 2, (down2 - halfHeight2) / 2, (across2 + halfWidth2) / 2,
            (down2 + halfHeight2) / 2};
}

// ---- main window: bitmaps 101 (background), 102 (hover), 103 (active) -----

namespace mainwindow {
inline constexpr Size kSize{1040, 680};
inline constexpr Rgb kColourKey{0, 0, 255};
inline constexpr int kBackground = 101, kHover = 102, kActive = 103;
inline constexpr std::array<Element, 12> kButtons{{
    {85, {880, 95, 1005, 130}}, // language switch (globe)
    {87, {940, 20, 965, 50}},   // help "?"
    {88, {913, 20, 938, 50}},   // hide "_"
    {89, {967, 20, 992, 50}},   // exit "x"
    {90, {35, 95, 130, 130}},   // Save
    {91, {150, 95, 245, 130}},  // Open
    {92, {265, 95, 365, 130}},  // Clear
    {93, {380, 95, 490, 130}},  // WriteKeys
    {94, {515, 95, 615, 130}},  // LightSet
    {95, {640, 95, 740, 130}},  // ReadAll
    {96, {765, 95, 865, 130}},  // Update
    {97, {60, 210, 105, 265}},  // layer switch
}};
inline constexpr Rect kSummaryBox{47, 506, 960, 650}; // the program's text box (control 1001)
// The subtitle beside the word mark: the window draws it in the interface
// language (left-aligned, centred vertically, 12-pixel font, this colour).
inline constexpr Caption kSubtitle{{200, 30, 600, 54}, {"可编程键盘", "Programmable Keyboard"}};
inline constexpr Rgb kSubtitleColour{128, 133, 144};
inline constexpr int kSubtitleFont = 12;
inline constexpr Rect kUpperIndicator{59, 180, 110, 215}; // text 77
inline constexpr Rect kLowerIndicator{59, 281, 110, 310}; // text 78
inline constexpr std::array<Caption, 10> kCaptions{{
    {{880, 101, 1005, 130}, {"English", "简体中文"}, 65}, // shows the other language
    {{35, 101, 130, 130}, {"保存配置", "Save"}, 70},
    {{150, 101, 245, 130}, {"打开配置", "Open"}, 71},
    {{275, 101, 370, 130}, {"清空配置", "Clear"}, 72},
    {{390, 101, 505, 130}, {"写入按键", "WriteKeys"}, 73},
    {{515, 101, 625, 130}, {"设置背光", "LightSet"}, 74},
    {{640, 101, 750, 130}, {"读取配置", "ReadAll"}, 75},
    {{765, 101, 875, 130}, {"固件升级", "Update"}, 76},
    {kUpperIndicator, tr60::kLayerNames[0], 77},
    {kLowerIndicator, tr60::kLayerNames[1], 78},
}};
} // namespace mainwindow

// ---- progress dialog: bitmaps 139, 140, 141 --------------------------------
//
// The bar: the window copies (40, 150, width x 22) from bitmap 141, which
// holds the full bar there; bitmap 139 shows the empty groove. Bitmap 140
// carries the full bar as well, so either state picture serves.

namespace progress {
inline constexpr Size kSize{370, 250};
inline constexpr Rgb kColourKey{255, 0, 0};
inline constexpr int kBackground = 139, kHover = 140, kActive = 141, kBarPicture = 141;
inline constexpr std::array<Element, 2> kButtons{{
    {89, {332, 9, 355, 45}},    // close "x"
    {93, {237, 201, 327, 235}}, // Cancel
}};
inline constexpr Rect kBar{40, 150, 330, 172};
inline constexpr std::array<Caption, 3> kCaptions{{
    {{100, 13, 266, 45}, {"读写进度", "Progress"}, 188},
    {{42, 116, 333, 135}, {"正在读写键盘，请勿插拔！", "Keep the keyboard connected!"}, 187},
    {{237, 209, 327, 235}, {"取消", "Cancel"}, 93}, // the label of button 93
}};
} // namespace progress

// ---- firmware update dialog: bitmaps 128, 129, 130 -------------------------
//
// Laid out like the progress dialog; the bar lies at the same place and is
// copied from bitmap 130 (bitmap 129 carries it too).

namespace firmware {
inline constexpr Size kSize{370, 250};
inline constexpr Rgb kColourKey{255, 0, 0};
inline constexpr int kBackground = 128, kHover = 129, kActive = 130, kBarPicture = 130;
inline constexpr std::array<Element, 5> kButtons{{
    {89, {332, 9, 355, 45}},    // close "x"
    {90, {216, 72, 336, 102}},  // Get Version
    {91, {262, 110, 336, 140}}, // Open
    {92, {137, 201, 227, 235}}, // Update
    {93, {237, 201, 327, 235}}, // Cancel
}};
inline constexpr Rect kVersionBox{44, 78, 206, 96}; // text box, 162 x 18
inline constexpr Rect kPathBox{112, 116, 255, 135}; // text box, 143 x 19
inline constexpr Rect kBar{40, 150, 330, 172};
inline constexpr std::array<Caption, 6> kCaptions{{
    {{100, 13, 266, 45}, "键盘固件升级", "Firmware Update"},
    {{216, 79, 336, 102}, "获取固件版本", "Get Version"},
    {{40, 117, 110, 135}, "载入文件：", "File"},
    {{262, 117, 336, 140}, "打开", "Open"},
    {{137, 209, 227, 235}, "更新", "Update"},
    {{237, 209, 327, 235}, "取消", "Cancel"},
}};
} // namespace firmware

// ---- backlight settings dialog: bitmap 131 (no hover or active picture) ----
//
// Key captions are part of the picture; the window draws a 2-pixel colour
// frame just outside each key, so the picture keeps the gaps between keys
// plain.

namespace backlight {
inline constexpr Size kSize{870, 480};
inline constexpr Rgb kColourKey{1, 3, 254};
inline constexpr int kBackground = 131;
inline constexpr std::array<Element, 7> kButtons{{
    {88, {815, 9, 848, 45}},    // close "x"
    {90, {63, 420, 158, 454}},  // Default
    {91, {505, 420, 588, 454}}, // Program
    {92, {699, 420, 784, 454}}, // Cancel
    {94, {602, 420, 685, 454}}, // OK
    {95, {163, 420, 258, 454}}, // Set All
    {97, {263, 420, 358, 454}}, // Multi Key
}};
inline constexpr std::array<Caption, 7> kCaptions{{
    {{350, 13, 502, 45}, "背光设置面板", "BackLight Settings"},
    {{65, 428, 160, 454}, "恢复默认", "Default"},
    {{508, 428, 588, 454}, "写入背光", "Program"},
    {{699, 428, 784, 454}, "取消", "Cancel"},
    {{602, 428, 682, 454}, "确定", "OK"},
    {{165, 428, 260, 454}, "全域设置", "Set All"},
    {{261, 428, 356, 454}, "多键设置", "Multi Key"},
}};
} // namespace backlight

// ---- multi-key colour dialog: bitmaps 142 (background), 143 (active) ------

namespace multikey {
inline constexpr Size kSize{870, 430};
inline constexpr Rgb kColourKey{255, 0, 0};
inline constexpr int kBackground = 142, kActive = 143;
inline constexpr std::array<Element, 2> kButtons{{
    {88, {815, 9, 848, 45}},  // close "x"
    {97, {350, 46, 502, 80}}, // Set Color
}};
inline constexpr std::array<Caption, 2> kCaptions{{
    {{350, 13, 502, 45}, "多键设置面板", "Set Multi Key"},
    {{355, 55, 502, 80}, "设置", "Set Color"},
}};
} // namespace multikey

// ---- key settings dialog: bitmaps 107..127, three per page ----------------
//
// Page p (1..7) has background 107 + 3 (p - 1), hover 108 + 3 (p - 1) and
// active 109 + 3 (p - 1). Every page shows the common elements (title,
// close, the seven tabs, Clear, OK, Cancel), with its own tab drawn as the
// selected one. On pages 4 to 7 the names of the functions and the group
// headers are painted into the pictures; everywhere else the window draws
// the captions itself.

namespace keysettings {
inline constexpr Size kSize{800, 560};
inline constexpr Rgb kColourKey{255, 0, 0};
inline constexpr int kPageCount = 7;
constexpr int background(int page)
{
    return 107 + 3 * (page - 1);
}
constexpr int hover(int page)
{
    return 108 + 3 * (page - 1);
}
constexpr int active(int page)
{
    return 109 + 3 * (page - 1);
}

// Tab i (0..6) is element 90 + i.
constexpr Rect tab(int i)
{
    return {28 + 107 * i, 58, 28 + 107 * i + 102, 92};
}

inline constexpr std::array<Element, 11> kCommon{{
    {97, {760, 12, 785, 42}}, // close "x"
    {90, tab(0)},
    {91, tab(1)},
    {92, tab(2)},
    {93, tab(3)},
    {94, tab(4)},
    {95, tab(5)},
    {96, tab(6)},
    {87, {40, 506, 140, 540}},  // Clear
    {88, {560, 506, 660, 540}}, // OK
    {89, {675, 506, 775, 540}}, // Cancel
}};
inline constexpr Rect kTitle{250, 14, 550, 44};
// Captions sit 8 pixels below a tab's or button's top.
constexpr Rect captionOf(Rect r)
{
    return {r.left, r.top + 8, r.right, r.bottom};
}
inline constexpr Rect kContent{20, 100, 780, 494}; // the framed page area

// The window draws these. A caption with a button's identifier is that
// button's label, drawn at captionOf(button); the others are text elements.
inline constexpr std::array<Caption, 11> kCaptions{{
    {kTitle, {"按键设置面板", "Key Settings"}, 50},
    {captionOf(tab(0)), {"单/组合键", "Uni/Combo"}, 90},
    {captionOf(tab(1)), {"宏定义", "Macro"}, 91},
    {captionOf(tab(2)), {"模拟击键", "Emulate"}, 92},
    {captionOf(tab(3)), {"多媒体", "Multimedia"}, 93},
    {captionOf(tab(4)), {"鼠标", "Mouse"}, 94},
    {captionOf(tab(5)), {"操控键", "Function"}, 95},
    {captionOf(tab(6)), {"电源键", "Power"}, 96},
    {captionOf(kCommon[8].rect), {"清空配置", "Clear"}, 87},
    {captionOf(kCommon[9].rect), {"确定", "OK"}, 88},
    {captionOf(kCommon[10].rect), {"取消", "Cancel"}, 89},
}};

// The skinned scroll bars are 16 pixels wide (skin 138 has 16 x 16 cells).
inline constexpr int kScrollBarWidth = 16;

// Page 1: single key or combination.
namespace page1 {
inline constexpr std::array<Element, 7> kButtons{{
    {101, {40, 112, 150, 142}},  // "Uniques" option
    {102, {160, 112, 270, 142}}, // "Combo" option
    {103, {430, 112, 620, 142}}, // captured key box; text 158 shows the key's name in it
    {104, {630, 112, 760, 142}}, // Record / Stop Rec (single key)
    {105, {620, 182, 760, 214}}, // New
    {106, {620, 224, 760, 256}}, // Delete
    {107, {620, 266, 760, 298}}, // Record / Stop Rec (combination)
}};
inline constexpr auto kLibraryRows = detail::rows<6>(121, 40, 290, 182, 32, 30);
inline constexpr auto kKeyRows = detail::rows<6>(141, 330, 580, 182, 32, 30);
inline constexpr auto kElements = detail::join(detail::join(kButtons, kLibraryRows), kKeyRows);
inline constexpr Rect kPrompt{290, 119, 420, 142};       // "Press a key:"
inline constexpr Rect kLibraryHeader{40, 158, 290, 180}; // "Combo List"
inline constexpr Rect kKeyHeader{330, 158, 580, 180};    // "Record List"
inline constexpr Rect kLibraryScrollBar{290, 182, 306, 372};
inline constexpr Rect kKeyScrollBar{580, 182, 596, 372};
inline constexpr Rect kCombinationBox{40, 388, 596, 416}; // the whole combination, joined by " + "
inline constexpr std::array<Caption, 10> kCaptions{{
    {captionOf(kButtons[0].rect), {"单键", "Uniques"}, 101},
    {captionOf(kButtons[1].rect), {"组合键", "Combo"}, 102},
    {captionOf(kButtons[2].rect), {"", ""}, 158}, // the captured key's name, drawn by the window
    {captionOf(kButtons[3].rect), {"开始录制", "Record"}, 104},
    {captionOf(kButtons[4].rect), {"新建", "New"}, 105},
    {captionOf(kButtons[5].rect), {"删除", "Delete"}, 106},
    {captionOf(kButtons[6].rect), {"开始录制", "Record"}, 107},
    {kPrompt, {"请输入一个单键：", "Press a key:"}, 159},
    {kLibraryHeader, {"组合键列表", "Combo List"}, 160},
    {kKeyHeader, {"录制框", "Record List"}, 161},
}};
} // namespace page1

// Page 2: macros.
namespace page2 {
inline constexpr std::array<Element, 8> kButtons{{
    {201, {560, 134, 770, 162}}, // "Times Play"
    {208, {560, 166, 770, 194}}, // "Press play, release stop"
    {209, {560, 198, 770, 226}}, // "Press to play/stop"
    {203, {560, 266, 770, 294}}, // "Auto delay"
    {210, {560, 298, 770, 326}}, // "Record delay"
    {205, {40, 396, 140, 428}},  // New
    {206, {150, 396, 250, 428}}, // Remove
    {207, {300, 396, 420, 428}}, // Record / Stop Rec
}};
inline constexpr auto kLibraryRows = detail::rows<9>(221, 40, 260, 134, 28, 26);
inline constexpr auto kStepRows = detail::rows<9>(241, 300, 520, 134, 28, 26);
inline constexpr auto kElements = detail::join(detail::join(kButtons, kLibraryRows), kStepRows);
inline constexpr Rect kLibraryHeader{40, 110, 260, 132}; // "Macro List"
inline constexpr Rect kStepHeader{300, 110, 520, 132};   // "Record List"
inline constexpr Rect kLibraryScrollBar{260, 134, 276, 384};
inline constexpr Rect kStepScrollBar{520, 134, 536, 384};
inline constexpr Rect kCyclesBox{580, 234, 680, 256};  // control 1001
inline constexpr Rect kCyclesUnit{686, 236, 740, 256}; // "times"
inline constexpr Rect kDelayBox{580, 334, 680, 356};   // control 1002
inline constexpr Rect kDelayUnit{686, 336, 740, 356};  // "ms"
inline constexpr Rect kTip{40, 440, 770, 490};         // three lines, drawn by the window
inline constexpr std::array<Caption, 12> kCaptions{{
    {captionOf(kButtons[0].rect), {"次数播放", "Times Play"}, 201},
    {captionOf(kButtons[1].rect), {"按下播放，释放停止", "Press play, release stop"}, 208},
    {captionOf(kButtons[2].rect), {"按键开/关播放", "Press to play/stop"}, 209},
    {captionOf(kButtons[3].rect), {"自动延时", "Auto delay"}, 203},
    {captionOf(kButtons[4].rect), {"记录延时", "Record delay"}, 210},
    {captionOf(kButtons[5].rect), {"新建", "New"}, 205},
    {captionOf(kButtons[6].rect), {"删除", "Remove"}, 206},
    {captionOf(kButtons[7].rect), {"开始录制", "Record"}, 207},
    {kLibraryHeader, {"宏列表", "Macro List"}, 261},
    {kStepHeader, {"录制框", "Record List"}, 262},
    {kCyclesUnit, {"次", "times"}, 263},
    {kDelayUnit, {"毫秒", "ms"}, 264},
}};
} // namespace page2

// Page 3: emulations.
namespace page3 {
inline constexpr std::array<Element, 3> kButtons{{
    {305, {40, 396, 140, 428}},  // New
    {306, {150, 396, 250, 428}}, // Remove
    {302, {300, 396, 420, 428}}, // Record / Stop Rec
}};
inline constexpr auto kLibraryRows = detail::rows<9>(321, 40, 260, 134, 28, 26);
inline constexpr auto kKeyRows = detail::rows<9>(341, 300, 520, 134, 28, 26);
inline constexpr auto kElements = detail::join(detail::join(kButtons, kLibraryRows), kKeyRows);
inline constexpr Rect kLibraryHeader{40, 110, 260, 132}; // "Emu List"
inline constexpr Rect kKeyHeader{300, 110, 520, 132};    // "Record List"
inline constexpr Rect kLibraryScrollBar{260, 134, 276, 384};
inline constexpr Rect kKeyScrollBar{520, 134, 536, 384};
inline constexpr Rect kDelayLabel{560, 138, 620, 160}; // "Delay"
inline constexpr Rect kDelayBox{626, 136, 726, 158};   // control 1001
inline constexpr std::array<Caption, 6> kCaptions{{
    {captionOf(kButtons[0].rect), {"新建", "New"}, 305},
    {captionOf(kButtons[1].rect), {"删除", "Remove"}, 306},
    {captionOf(kButtons[2].rect), {"开始录制", "Record"}, 302},
    {kLibraryHeader, {"模拟击键列表", "Emu List"}, 361},
    {kKeyHeader, {"录制框", "Record List"}, 362},
    {kDelayLabel, {"延时", "Delay"}, 363},
}};
} // namespace page3

// Pages 4 to 7: one tile per function, in four columns of 170 x 40.
struct FunctionTile {
    int id;
    Rect rect;
    Bilingual name;
};
constexpr Rect tile(int column, int top)
{
    return {40 + 185 * column, top, 40 + 185 * column + 170, top + 40};
}

struct GroupHeader {
    Rect rect;
    Bilingual text;
};

namespace page4 {
inline constexpr std::array<GroupHeader, 2> kHeaders{{
    {{40, 110, 760, 132}, "多媒体功能", "Media Function"},
    {{40, 238, 760, 260}, "浏览器功能", "Browser Function"},
}};
inline constexpr std::array<FunctionTile, 18> kTiles{{
    {401, tile(0, 138), "播放器", "Media Select"},
    {402, tile(1, 138), "播放/暂停", "Play/Pause"},
    {403, tile(2, 138), "停止", "Stop"},
    {404, tile(3, 138), "下一首", "Next Track"},
    {405, tile(0, 186), "上一首", "Previous Track"},
    {406, tile(1, 186), "音量减小", "Volume Down"},
    {407, tile(2, 186), "音量加大", "Volume Up"},
    {408, tile(3, 186), "静音", "Mute"},
    {409, tile(0, 266), "后退", "WWW Back"},
    {410, tile(1, 266), "前进", "WWW Forward"},
    {411, tile(2, 266), "停止", "WWW Stop"},
    {412, tile(3, 266), "刷新", "WWW Refresh"},
    {413, tile(0, 314), "收藏夹", "WWW Favorites"},
    {414, tile(1, 314), "搜索", "WWW Search"},
    {415, tile(2, 314), "邮件", "E-mail"},
    {416, tile(3, 314), "主页", "WWW Home"},
    {417, tile(0, 362), "资源管理器", "My Computer"},
    {418, tile(1, 362), "计算器", "Calculator"},
}};
} // namespace page4

namespace page5 {
inline constexpr std::array<GroupHeader, 0> kHeaders{};
inline constexpr std::array<FunctionTile, 10> kTiles{{
    {502, tile(0, 138), "左移", "Move Left"},
    {503, tile(1, 138), "右移", "Move Right"},
    {504, tile(2, 138), "上移", "Move Up"},
    {505, tile(3, 138), "下移", "Move Down"},
    {506, tile(0, 186), "左键", "Left Click"},
    {507, tile(1, 186), "右键", "Right Click"},
    {508, tile(2, 186), "中键", "Middle Click"},
    {509, tile(3, 186), "滚轮前翻", "Wheel Up"},
    {510, tile(0, 234), "滚轮后翻", "Wheel Down"},
    {511, tile(1, 234), "左键双击", "Left Double Click"},
}};
} // namespace page5

namespace page6 {
inline constexpr std::array<GroupHeader, 2> kHeaders{{
    {{40, 110, 760, 132}, "按键功能", "Key Function"},
    {{40, 238, 760, 260}, "背光功能", "Backlight Function"},
}};
inline constexpr std::array<FunctionTile, 19> kTiles{{
    {602, tile(0, 138), "键盘锁", "Keyboard Lock"},
    {604, tile(1, 138), "Ctrl和Caps对调", "Ctrl to Caps convert"},
    {608, tile(2, 138), "锁Win", "Win Lock"},
    {611, tile(3, 138), "鼠标DPI-", "Mouse DPI-"},
    {612, tile(0, 186), "鼠标DPI+", "Mouse DPI+"},
    {613, tile(1, 186), "FN", "FN"},
    {614, tile(2, 186), "可编程键盘", "Programmable Keyboard"},
    {615, tile(0, 266), "演示", "Demonstrate"},
    {616, tile(1, 266), "流星雨", "Star shower"},
    {617, tile(2, 266), "涟漪", "Riffle"},
    {618, tile(3, 266), "背光亮度-", "Backlight Lighteness-"},
    {619, tile(0, 314), "背光亮度+", "Backlight Lighteness+"},
    {622, tile(1, 314), "背光开关", "Backlight switch"},
    {623, tile(2, 314), "背光呼吸", "Backlight Breathe"},
    {624, tile(3, 314), "背光自定义", "Backlight Macro"},
    {625, tile(0, 362), "呼吸频率+", "Breathe Frequence+"},
    {626, tile(1, 362), "呼吸频率-", "Breathe Frequence-"},
    {627, tile(2, 362), "日落/放松模式", "Sunset/Relax Mode"},
    {628, tile(3, 362), "全盘颜色调节", "Backlight All Color Regulate"},
}};
} // namespace page6

namespace page7 {
inline constexpr std::array<GroupHeader, 0> kHeaders{};
inline constexpr std::array<FunctionTile, 3> kTiles{{
    {701, {70, 170, 270, 340}, "唤醒", "Wake"},
    {702, {300, 170, 500, 340}, "睡眠", "Sleep"},
    {703, {530, 170, 730, 340}, "电源", "Power"},
}};
} // namespace page7
} // namespace keysettings

// ---- scroll-bar skin 138 ---------------------------------------------------
//
// 9 columns x 3 rows of 16 x 16 cells. Columns: 0 up arrow, 1 down arrow,
// 2 vertical thumb, 3 vertical track, 4 left arrow, 5 right arrow,
// 6 horizontal thumb, 7 horizontal track, 8 unused. Rows: 0 normal,
// 1 hover, 2 pressed (the tracks use row 0 only). A thumb cell has 3-pixel
// end caps along the bar; the middle repeats.

namespace scrollbar {
inline constexpr int kSkin = 138;
inline constexpr int kCell = 16;
inline constexpr Size kSize{9 * kCell, 3 * kCell};
} // namespace scrollbar

// ---- the program icon and the pictures no window draws ---------------------

inline constexpr int kProgramIcon = 1; // 256 x 256, with alpha
inline constexpr Size kProgramIconSize{256, 256};
inline constexpr std::array<int, 7> kUnusedBitmaps{{132, 133, 134, 135, 136, 137, 144}};
inline constexpr Size kUnusedSize{16, 16};

} // namespace tr60::res
