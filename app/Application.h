// CTR51App: the program's start-up. Reads the command line, loads the image
// library, sets up the catalogues and the language, opens the keyboard and
// runs the main window until it ends.
#pragma once

namespace tr60 {

// The whole program; returns its exit code: 0 after the main window ended,
// 1 when it could not start (no image library, no keyboard), 2 for a wrong
// command line.
int runProgram(int argc, char** argv);

} // namespace tr60
