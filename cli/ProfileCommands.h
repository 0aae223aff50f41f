// What the profile and transfer commands share: a configuration as after
// "Clear", a profile loaded into it with a clear message on failure, and
// the waits of the device jobs (tests shorten them).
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

// The waits the transfer commands use: the desktop program's (2 s after
// keys, 1 s after colours) unless a test set others.
void setTransferTiming(const JobTiming& timing);
JobTiming transferTiming();

} // namespace tr60::cli
