// The configuration exchanges: the key image and the light image, each way.
//
// Key image write: 00 F1; for level 1 then 2, key 1..84, the key's record
// block by block (an empty key goes as the plain record 00 F0 level key 00
// 00); then 00 F6 F6 … F6. Progress: one post of (level-1)*84 + key-1 per key.
// Key image read: 00 F2, then records until a payload whose first byte is
// F6; each record replaces its slot and posts the slot as progress.
// Light write: 00 E1; chunks 00 E0 n (n image bytes) of 61, 61, 61, 61, 8;
// then 64 bytes E6. Light read: 00 E2, then chunks 00 E0 n … until 00 E6,
// which must not come before the whole image.
//
// Every exchange stops at the first failed write or read (a read that gets
// no answer within the read time-out fails) and returns the port's result. A
// read whose answer has not ended after twice the largest key image a
// keyboard can owe (2 * 168 macros of 1237 blocks) fails too
// (answerNeverEnds), so a babbling keyboard cannot hold it. Before each
// request (F2, E2, F9) whatever the link still holds is read and dropped: a
// keyboard's late answer to an earlier request is never taken for this one.
#pragma once

#include <cstddef>

#include "device/DeviceResult.h"
#include "device/KeyDefine.h"
#include "device/KeyboardDefine.h"
#include "platform/WindowHandle.h"

class CKeyboardUtil;
class CKeyboardDefine;

namespace tr60 {

// Most reports one answer can hold: every slot a macro of the most blocks a
// record can announce, twice over for reports a keyboard mixes in.
inline constexpr std::size_t kMostAnswerPayloads =
    2 * static_cast<std::size_t>(kSlotCount) * static_cast<std::size_t>(macroBlockCount(kMaxMacroDataLength));

DeviceResult writeKeyImage(CKeyboardUtil& transport, const CKeyboardDefine& model,
                           WindowHandle progressWindow);
// Slots without a record in the stream keep what they held; a record the
// model has no room for (type above 4, level not 1..2, key not 1..84) or
// cannot be (see CKeyDefine::parse) is skipped, its slot (when it names one)
// left empty. A macro whose further blocks do not all carry its record's
// header (the end or another key's record came first) fails (answerCutShort).
DeviceResult readKeyImage(CKeyboardUtil& transport, CKeyboardDefine& model, WindowHandle progressWindow);
DeviceResult writeLightImage(CKeyboardUtil& transport, const CKeyboardDefine& model);
// Bytes past the 252 of the image are dropped; an end before all 252 came
// fails (answerCutShort), the bytes read so far stored.
DeviceResult readLightImage(CKeyboardUtil& transport, CKeyboardDefine& model);

} // namespace tr60
