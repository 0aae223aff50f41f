// tr60ctl profile set FILE KEY [--layer=upper|lower] FUNCTION: gives one key
// of a profile its function with the key settings dialog's rules.
//
// KEY is a label of the keyboard ("F1", "Caps Lock", in any case) or a key
// number 1..84; a label that names two keys ("Shift", "Ctrl", "Alt") must be
// given as a number. FUNCTION is one of
//   --single=NAME               a single key
//   --combo=NAME+NAME...        a combination of up to 6 keys
//   --emulate=NAME,NAME...      an emulation of up to 6 keys
//   --macro=STEPSFILE           a macro, one step a line (see the README)
//   --multimedia=NAME --mouse=NAME --function=NAME --power=NAME
//   --clear                     the key not set
// Key names are the catalogue's ("A", "Left CONTROL", "F1"); a "+" or ","
// (or "\") inside a name is written "\+", "\," ("\\"). Function names are
// those of the dialog in either language, or the catalogue's.
//
// The combination, macro or emulation goes into its library as "OK" on its
// page puts it there: the first entry holding the same sequence, or a new
// entry "default". FN (--function=FN) sets both layers. Refusals name the
// bad word and leave the file untouched: exit 2 for the command line, 1 for
// a profile or steps file that cannot be used.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "cli/Commands.h"

namespace tr60::cli {

extern const char* const kProfileSetUsage;

int profileSet(std::span<const std::string> args, CommandIo& io);

// A key label ("F1", "Caps Lock", any case) or number 1..84; nothing, with
// the reason, for a word that names no key or several.
std::optional<int> keyOfWord(const std::string& word, std::string& reason);

// tr60ctl profile set-colour FILE (KEY... | --all) COLOUR: what "Set All"
// and "Multi Key" do, for scripts. COLOUR is #rrggbb or r,g,b (0..255).
// Bad keys or colours exit 2 and leave the file untouched.
extern const char* const kProfileSetColourUsage;
int profileSetColour(std::span<const std::string> args, CommandIo& io);

} // namespace tr60::cli
