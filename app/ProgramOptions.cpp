#include "app/ProgramOptions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "device/PortArguments.h"

#ifndef TR60_VERSION
#define TR60_VERSION "unknown"
#endif

namespace tr60 {
namespace {

// The options every Qt program takes (QGuiApplication's and QApplication's,
// and X11's), which QApplication takes out of the command line itself. Qt
// reads them with one dash or two.
constexpr std::array<std::string_view, 13> kQtOptionsWithValue{
    "-platform",    "-platformpluginpath", "-platformtheme", "-plugin",  "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle",       "-session",       "-display", "-geometry",
    "-style",       "-stylesheet",         "-qmljsdebugger"};
constexpr std::array<std::string_view, 5> kQtFlags{"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

enum class QtWord { no, alone, withNext };

QtWord qtOption(std::string_view word)
{
    if (word.substr(0, 2) == "--")
        word.remove_prefix(1);
    if (std::find(kQtFlags.begin(), kQtFlags.end(), word) != kQtFlags.end())
        return QtWord::alone;
    if (std::find(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(), word) != kQtOptionsWithValue.end())
        return QtWord::withNext;
    // Only the style options also come as one word.
    if (word.starts_with("-style=") || word.starts_with("-stylesheet="))
        return QtWord::alone;
    return QtWord::no;
}

} // namespace

bool parseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, std::string& reason)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const auto next = i + 1 < args.size() ? std::optional<std::string_view>(args[i + 1]) : std::nullopt;
        switch (takePortArgument(word, next, options.ports, reason)) {
        case PortArgument::takenWithNext:
            ++i;
            continue;
        case PortArgument::taken:
            continue;
        case PortArgument::malformed:
            return false;
        case PortArgument::other:
            break;
        }
        if (word == "--help" || word == "-h") {
            options.help = true;
        } else if (word == "--version") {
            options.version = true;
        } else if (const QtWord qt = qtOption(word); qt != QtWord::no) {
            if (qt == QtWord::withNext && next)
                ++i; // Qt's, with its value
        } else {
            reason = "unknown argument \"" + word + "\"";
            return false;
        }
    }
    applyEnvironment(options.ports);
    return true;
}

std::vector<std::string> programArguments(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return args;
}

std::string programUsage()
{
    return "Usage: TR60 [--simulate[=STATE]] [--trace=FILE]\n"
           "  --simulate[=STATE]  use the simulated keyboard, keeping its memory in STATE\n"
           "                      (default " +
           defaultSimulatedStatePath() +
           ")\n"
           "  --trace=FILE        append every report exchanged with the keyboard to FILE\n"
           "  --help              show this text\n"
           "  --version           show the program's version\n"
           "Environment: TR60_SIMULATE=STATE and TR60_TRACE=FILE act like the options.\n";
}

std::string programVersion()
{
    return std::string("TR60 ") + TR60_VERSION;
}

} // namespace tr60
