// CTR51App: the program's start-up. Reads the command line, loads the image
// library, sets up the catalogues and the language, opens the keyboard and
// runs the main window until it ends.
#pragma once

#include <functional>

class QWidget;

namespace tr60 {

class ConfigContext;
class JobRunner;
class Prompts;
class SkinResources;

// What a dialog opened from the main window works with.
struct DialogContext {
    const SkinResources& resources;
    ConfigContext& config;
    Prompts& prompts;
    JobRunner& jobs;
};

// The dialogs the main window opens (key settings, backlight, firmware).
// They live in their own folders above app/; the program's main hands them
// in, so app/ never links them. An empty one does nothing.
using DialogOpener = std::function<void(const DialogContext& context, QWidget* parent)>;
struct DialogOpeners {
    DialogOpener keySettings;
    DialogOpener backlight;
    DialogOpener firmware;
};

// The whole program; returns its exit code: 0 after the main window ended,
// 1 when it could not start (no image library, no keyboard), 2 for a wrong
// command line.
int runProgram(int argc, char** argv, const DialogOpeners& openers = {});

} // namespace tr60
