// The font the program's own texts are drawn in.
//
// The build cuts it from WenQuanYi Micro Hei, the font the pictures are
// drawn in: the glyphs of every character the program's sources hold (and
// of those FreeType's auto-hinter measures a font by), with their hinting,
// spacing and kerning as they are, under the family name "TR60 Text". A
// whole CJK font keeps its glyphs in code-point order over megabytes, so a
// few dozen captions touch pages all over it; the cut is small and lies in
// the program's own read-only data.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace tr60 {

// The cut's bytes, where the program holds them.
QByteArray textFontData();

// "TR60 Text" and "WenQuanYi Micro Hei".
QString textFontFamily();
QString textFontSourceFamily();

// Registers the cut with Qt and tells fontconfig to try it just before its
// source, wherever the source would be drawn from: every text draws as
// before, and a character the cut lacks still comes from the source. Call
// once, after fontconfig is initialised and before the first text is laid
// out. On failure (`reason` says why) texts are drawn from the system's
// fonts alone, as without it.
[[nodiscard]] bool useProgramTextFont(std::string& reason);

} // namespace tr60
