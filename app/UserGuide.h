// Where the help element's document comes from: a TR60.chm beside the
// program, when someone put one there, else the user guide that ships with
// the program, in the interface language. The guide is found relative to the
// program (../share/doc/tr60/<language>/index.html), so the same rule holds in
// the build tree and in an installed tree wherever it lies.
#pragma once

#include <QString>

#include <string_view>

class QWidget;

namespace tr60 {

class Prompts;

// The guide's first page for "zh-CN" or "en-US" (any other language: English).
QString userGuidePath(const QString& programFolder, std::string_view language);

// Opens the help file, else the guide, with the desktop's viewer, without
// waiting for the desktop. When the guide is missing, or nothing on the
// desktop opens it, a message in `language` names the file so the user can
// open it by hand. `prompts` outlives what the desktop answers.
void openHelp(Prompts& prompts, QWidget* parent, const QString& programFolder, std::string_view language);

} // namespace tr60
