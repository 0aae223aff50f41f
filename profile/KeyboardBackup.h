// A backup of what the keyboard holds, taken before its firmware is
// replaced: its keys and colours read (as the read job reads them) into a
// new profile under $XDG_STATE_HOME/tr60/backups (~/.local/state/... when
// unset), named by date and time. An earlier backup is never replaced; the
// configuration being edited is never touched.
#pragma once

#include <chrono>
#include <string>

#include "model/DeviceJobs.h"
#include "platform/Result.h"

namespace tr60 {

class ConfigContext;

enum class BackupCode {
    ok = 0,
    readFailed,   // the keyboard did not give its keys and colours
    cannotCreate, // no folder or no new file for the backup
    cannotSave,
};

Bilingual describe(BackupCode code);

// Said with the outcome of an update, before the backup's path.
inline constexpr Bilingual kBackupIsIn{"键盘设置的备份保存在：",
                                       "A backup of the keyboard's settings is in "};

using BackupResult = Result<BackupCode>;

// $XDG_STATE_HOME/tr60/backups, or $HOME/.local/state/tr60/backups.
std::string keyboardBackupFolder();

// "tr60-backup-2026-12-20-091803.pro" for a backup taken at `when` (local
// time); a second one in the same second adds "-2", "-3", ...
std::string backupFileName(std::chrono::system_clock::time_point when, int attempt = 1);

// Reads the keys and colours of `source`'s keyboard (nothing of `source`'s
// configuration changes) and saves them as a new profile in `folder`
// (created 0700 when missing), the file 0600. `savedPath` names it.
BackupResult backUpKeyboard(ConfigContext& source, const std::string& folder, std::string& savedPath,
                            const JobTiming& timing = {},
                            std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

} // namespace tr60
