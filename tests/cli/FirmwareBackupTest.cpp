// The backup tr60ctl firmware takes before it sends anything: its file, its
// name, and the refusals when there can be none.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "model/ConfigContext.h"
#include "profile/KeyboardBackup.h"
#include "profile/Profile.h"
#include "tests/cli/Tr60ctlFixture.h"

namespace tr60::cli {
namespace {

const char* const kFirmware = ":020000040800F2\r\n:00000001FF\r\n";

class FirmwareBackupTest : public Tr60ctlFixture {
protected:
    void SetUp() override
    {
        Tr60ctlFixture::SetUp();
        testing::writeText(file("f.hex"), kFirmware);
    }
    std::string backups() const { return stateHome() + "/tr60/backups"; }
    std::vector<std::filesystem::path> backupFiles() const
    {
        std::vector<std::filesystem::path> found;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(backups(), ignored))
            found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::size_t recordsTraced(const std::string& trace) const
    {
        std::size_t records = 0;
        for (const std::string& line : testing::linesOf(testing::readText(trace)))
            records += line.rfind("> 003a", 0) == 0 ? 1 : 0;
        return records;
    }
};

TEST_F(FirmwareBackupTest, TheKeyboardsColoursAreKeptInANewPrivateProfile)
{
    // The keyboard holds colours: write them first, from a profile.
    auto config = std::make_unique<ConfigContext>();
    config->setUpCatalogues();
    config->reset();
    config->colours.setAll({10, 20, 30});
    ASSERT_TRUE(saveProfile(*config, file("lit.pro")));
    ASSERT_EQ(run({simulate(), "write-colours", file("lit.pro")}).code, kExitOk);

    const Outcome first = run({simulate(), "firmware", file("f.hex")});
    ASSERT_EQ(first.code, kExitOk) << first.err;
    const Outcome second = run({simulate(), "firmware", file("f.hex")});
    ASSERT_EQ(second.code, kExitOk) << second.err;

    const auto files = backupFiles();
    ASSERT_EQ(files.size(), 2u) << "the second backup replaces nothing";
    for (const auto& path : files) {
        EXPECT_EQ(path.extension(), ".pro");
        EXPECT_EQ(path.filename().string().rfind("tr60-backup-", 0), 0u) << path;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ConfigContext loaded;
        loaded.setUpCatalogues();
        ASSERT_TRUE(loadProfile(loaded, path.string()));
        EXPECT_EQ(loaded.colours[1], (KeyColour{10, 20, 30}));
        EXPECT_EQ(loaded.colours[84], (KeyColour{10, 20, 30}));
    }
    EXPECT_NE(first.out.find(files[0].string()) == std::string::npos ? second.out.find(files[0].string())
                                                                     : first.out.find(files[0].string()),
              std::string::npos)
        << "the outcome names the backup";
}

TEST_F(FirmwareBackupTest, BackupsOfTheSameSecondGetTheirOwnNames)
{
    auto config = std::make_unique<ConfigContext>();
    config->setUpCatalogues();
    config->reset();
    PortOptions options = config->device.portOptions();
    options.simulatedStatePath = state();
    config->device.setPortOptions(options);
    ASSERT_TRUE(config->device.__createDev());
    const auto when = std::chrono::system_clock::now();
    JobTiming timing;
    timing.sleep = [](std::chrono::milliseconds) {};
    std::string a;
    std::string b;
    ASSERT_TRUE(backUpKeyboard(*config, backups(), a, timing, when));
    const std::string firstText = testing::readText(a);
    ASSERT_TRUE(backUpKeyboard(*config, backups(), b, timing, when));
    EXPECT_NE(a, b);
    EXPECT_EQ(std::filesystem::path(b).filename(), backupFileName(when, 2));
    EXPECT_EQ(testing::readText(a), firstText);
}

// The reason a backup failed reads in the language it is shown in.
TEST_F(FirmwareBackupTest, AnUnreadKeyboardIsExplainedInEitherLanguage)
{
    testing::writeText(state(), "mute\n");
    auto config = std::make_unique<ConfigContext>();
    config->setUpCatalogues();
    config->reset();
    PortOptions options = config->device.portOptions();
    options.simulatedStatePath = state();
    options.readTimeout = std::chrono::milliseconds(20);
    config->device.setPortOptions(options);
    ASSERT_TRUE(config->device.__createDev());
    JobTiming timing;
    timing.sleep = [](std::chrono::milliseconds) {};
    std::string path;
    const BackupResult failed =
        backUpKeyboard(*config, backups(), path, timing, std::chrono::system_clock::now());
    EXPECT_EQ(renderResult(failed, kLanguageChineseTag),
              "读取键盘设置失败：键盘没有应答：读取按键设置时，等待了 20 毫秒");
    EXPECT_EQ(renderResult(failed, kLanguageEnglishTag),
              "the keyboard's settings could not be read: no answer from the keyboard: reading the key "
              "image, waited "
              "20 ms");
}

// Without a backup nothing is sent, unless the user says so.
TEST_F(FirmwareBackupTest, NoBackupNoUpdateUnlessNoBackupIsGiven)
{
    struct Case {
        const char* name;
        std::string stateText;
        bool stateHomeIsAFile;
        const char* mentions;
        bool cableAdvised; // only where the keyboard did not answer
    };
    const Case cases[] = {
        {"keyboard does not answer", "mute\n", false, "the keyboard's settings could not be read", true},
        {"backup folder cannot be made", "", true, "the backup file could not be created", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::writeText(state(), c.stateText);
        std::filesystem::remove_all(stateHome());
        if (c.stateHomeIsAFile)
            testing::writeText(stateHome(), "in the way\n");
        const std::string trace = file(std::string(c.name) + ".trace");
        const Outcome refused = run({simulate(), "--trace=" + trace, "firmware", file("f.hex")});
        EXPECT_EQ(refused.code, kExitFailure);
        EXPECT_NE(refused.err.find(c.mentions), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("--no-backup"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("nothing was sent"), std::string::npos) << refused.err;
        EXPECT_EQ(refused.err.find("cable") != std::string::npos, c.cableAdvised) << refused.err;
        EXPECT_EQ(recordsTraced(trace), 0u);
        EXPECT_TRUE(refused.out.empty());

        const Outcome forced =
            run({simulate(), "--trace=" + trace, "firmware", "--no-backup", file("f.hex")});
        EXPECT_EQ(forced.code, kExitOk) << forced.err;
        EXPECT_EQ(recordsTraced(trace), 2u);
        EXPECT_EQ(forced.out.find("backup"), std::string::npos) << forced.out;
    }
}

} // namespace
} // namespace tr60::cli
