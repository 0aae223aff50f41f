#include "profile/KeyboardBackup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "model/ConfigContext.h"
#include "profile/Profile.h"

namespace tr60 {
namespace {

// More backups than anyone takes in one second.
constexpr int kMostAttempts = 1000;

// Creates the folder and those above it, private to the user.
BackupResult createFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return BackupResult::failure(BackupCode::cannotCreate, folder + ": " + error.message());
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return {};
}

// A new empty file in `folder`: O_EXCL, so no earlier backup is replaced.
BackupResult reserveName(const std::string& folder, std::chrono::system_clock::time_point when,
                         std::string& path)
{
    for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
        path = (std::filesystem::path(folder) / backupFileName(when, attempt)).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            return {};
        }
        if (errno != EEXIST)
            return BackupResult::failure(BackupCode::cannotCreate, path + ": " + std::strerror(errno));
    }
    return BackupResult::failure(BackupCode::cannotCreate, folder + ": too many backups in one second",
                                 folder + "：一秒内的备份太多");
}

} // namespace

Bilingual describe(BackupCode code)
{
    switch (code) {
    case BackupCode::ok:
        return {"已备份", "backed up"};
    case BackupCode::readFailed:
        return {"读取键盘设置失败", "the keyboard's settings could not be read"};
    case BackupCode::cannotCreate:
        return {"无法创建备份文件", "the backup file could not be created"};
    case BackupCode::cannotSave:
        return {"无法保存备份", "the backup could not be saved"};
    }
    return {"备份失败", "the backup failed"};
}

std::string keyboardBackupFolder()
{
    std::filesystem::path base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/')
        base = state;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        base = std::filesystem::path(home) / ".local" / "state";
    else
        base = std::filesystem::temp_directory_path();
    return (base / "tr60" / "backups").string();
}

std::string backupFileName(std::chrono::system_clock::time_point when, int attempt)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    std::string name = std::string("tr60-backup-") + stamp;
    if (attempt > 1)
        name += "-" + std::to_string(attempt);
    return name + ".pro";
}

BackupResult backUpKeyboard(ConfigContext& source, const std::string& folder, std::string& savedPath,
                            const JobTiming& timing, std::chrono::system_clock::time_point when)
{
    // The read job's reads, without progress posts; what they bring goes
    // into a configuration of its own.
    JobOutcome read = performDeviceJob(kJobReadAll, source, {}, timing);
    if (!read.ok())
        return failureFrom(BackupCode::readFailed, read.result);
    ConfigContext backup;
    backup.setUpCatalogues();
    backup.reset();
    backup.language = source.language;
    if (!applyReadBack(backup, read))
        return BackupResult::failure(BackupCode::readFailed, "the read brought nothing back",
                                     "读取没有得到任何数据");

    if (BackupResult created = createFolder(folder); !created)
        return created;
    std::string path;
    if (BackupResult reserved = reserveName(folder, when, path); !reserved)
        return reserved;
    if (const ProfileResult saved = saveProfile(backup, path); !saved) {
        ::unlink(path.c_str());
        return failureFrom(BackupCode::cannotSave, saved);
    }
    savedPath = path;
    return {};
}

} // namespace tr60
