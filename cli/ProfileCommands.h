// What the profile and transfer commands share: a configuration as after
// "Clear", a profile loaded into it with a clear message on failure; and the
// profile command.
#pragma once

#include <memory>
#include <string>

#include "cli/Commands.h"
#include "model/ConfigContext.h"
#include "model/DeviceJobs.h"

namespace tr60::cli {

// A fresh configuration after the catalogue set-up and "Clear".
std::unique_ptr<ConfigContext> clearedConfiguration();

// Loads `path` into `config`; on failure writes why and returns false.
bool loadProfileFor(ConfigContext& config, const std::string& path, CommandIo& io);
// Saves `config` to `path`; on failure writes why and returns false.
bool saveProfileFor(const ConfigContext& config, const std::string& path, CommandIo& io);

// The name of layer `level` (0 or 1) in the configuration's language.
const char* layerName(const ConfigContext& config, int level);

// tr60ctl profile new|show|resave|set: profiles without a keyboard.
int profileCommand(std::span<const std::string> args, CommandIo& io);
inline constexpr std::string_view kProfileCommandUsage = "profile new|show|resave|set|set-colour ARGS";
inline constexpr std::string_view kProfileSummary =
    "new OUT (as after \"Clear\"), show FILE [--lang=en-US|zh-CN] [--json], resave IN OUT, "
    "set FILE KEY [--layer=upper|lower] (--single=NAME | --combo=NAME+NAME... | --macro=STEPSFILE | "
    "--emulate=NAME,NAME... | --multimedia=NAME | --mouse=NAME | --function=NAME | --power=NAME | "
    "--clear): one key as the key settings dialog sets it (\\+ and \\, for a + or , in a name), "
    "set-colour FILE (KEY... | --all) COLOUR: keys' backlight colour (#rrggbb or r,g,b)";

} // namespace tr60::cli
