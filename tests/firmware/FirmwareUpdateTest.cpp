// The firmware update dialog: its boxes, the version, the file, the checks
// before anything is sent, the backup, the transfer and its end, and what
// happens while a transfer runs.
#include "firmware/FirmwareUpdateDialog.h"

#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "device/FirmwareCheck.h"
#include "tests/NoRoomForThreads.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

using namespace firmwareid;
using testing::processEventsUntil;

constexpr QPoint kCloseAt{340, 20};
constexpr QPoint kGetVersionAt{270, 85};
constexpr QPoint kOpenAt{300, 125};
constexpr QPoint kUpdateAt{180, 215};
constexpr QPoint kCancelAt{280, 215};

const char* const kThreeRecords = ":020000040800F2\r\n"
                                  ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                                  ":00000001FF\r\n";

class FirmwareUpdateTest : public testing::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        PortOptions options = config->device.portOptions();
        options.tracePath = tracePath();
        config->device.setPortOptions(options);
        ASSERT_TRUE(config->device.__createDev()) << config->device.lastError();
        config->language = "en-US";
        open();
    }
    void open(JobTiming timing = {})
    {
        FirmwareSettings firmware;
        firmware.backupFolder = backups();
        firmware.timing = timing;
        if (!firmware.timing.sleep)
            firmware.timing.sleep = [](std::chrono::milliseconds) {};
        dialog = std::make_unique<CTR51DialogFirmwareUpdate>(
            DialogContext{resources, *config, prompts, *jobs}, firmware);
        ASSERT_TRUE(dialog->ok()) << dialog->failure();
        dialog->show();
    }
    void reopenKeyboard(const std::string& stateText)
    {
        config->device.__closeDev();
        testing::writeText(statePath(), stateText);
        ASSERT_TRUE(config->device.__createDev());
    }
    int click(QPoint point) { return dialog->releaseAt(point); }
    void choose(const std::string& path)
    {
        prompts.openAnswers.push_back(QString::fromStdString(path));
        click(kOpenAt);
    }
    std::string hexFile(const std::string& text)
    {
        const std::string path = folder.file("f.hex");
        testing::writeText(path, text);
        return path;
    }
    bool waitForTheEnd()
    {
        return processEventsUntil([&] { return !dialog->transferRunning(); });
    }
    std::string tracePath() const { return folder.file("trace.txt"); }
    std::string backups() const { return folder.file("backups"); }
    std::vector<std::string> trace() const { return testing::linesOf(testing::readText(tracePath())); }
    std::size_t recordsSent() const
    {
        std::size_t records = 0;
        for (const std::string& line : trace())
            records += line.rfind("> 003a", 0) == 0 ? 1 : 0;
        return records;
    }

    std::unique_ptr<CTR51DialogFirmwareUpdate> dialog;
};

TEST_F(FirmwareUpdateTest, ElementsAndTheTwoReadOnlyBoxes)
{
    const auto& table = dialog->elements();
    ASSERT_EQ(table.size(), 107u);
    const int buttons[] = {kClose, kGetVersion, kOpen, kUpdate, kCancel};
    for (std::size_t i = 0; i < std::size(buttons); ++i)
        EXPECT_EQ(table[i].identifier, buttons[i]);
    EXPECT_STREQ(table[5].label.in("en-US"), "Firmware Update");
    EXPECT_STREQ(table[5].label.in("zh-CN"), "键盘固件升级");
    EXPECT_TRUE(table[5].textOnly);
    EXPECT_GT(table[5].identifier, 0);
    EXPECT_EQ(dialog->versionBox()->geometry(), QRect(44, 78, 162, 18));
    EXPECT_EQ(dialog->pathBox()->geometry(), QRect(112, 116, 143, 19));
    for (QLineEdit* box : {dialog->versionBox(), dialog->pathBox()}) {
        EXPECT_TRUE(box->isReadOnly()) << "no caret, no editing";
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 111, 0));
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(20, 20, 20));
        EXPECT_EQ(box->font(), resources.font(13));
    }
    EXPECT_EQ(dialog->percent(), 0);
}

TEST_F(FirmwareUpdateTest, GetVersionFillsTheBoxOrSaysItFailed)
{
    EXPECT_EQ(click(kGetVersionAt), kGetVersion);
    EXPECT_EQ(dialog->versionBox()->text(), QStringLiteral("TR60 V1.0.5 SIM"));
    EXPECT_TRUE(prompts.messages.isEmpty());

    reopenKeyboard("mute\n");
    config->language = "zh-CN";
    click(kGetVersionAt);
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("读取键盘版本失败")});

    // A keyboard pulled (its link dead for good) and put back: the next
    // request opens it afresh.
    reopenKeyboard("disconnect-after 0\n");
    dialog->versionBox()->clear();
    click(kGetVersionAt);
    EXPECT_EQ(prompts.messages.size(), 2);
    testing::writeText(statePath(), "");
    click(kGetVersionAt);
    EXPECT_EQ(dialog->versionBox()->text(), QStringLiteral("TR60 V1.0.5 SIM"));
    EXPECT_EQ(prompts.messages.size(), 2);
}

TEST_F(FirmwareUpdateTest, OpenShowsTheChosenPathAndACancelledDialogKeepsIt)
{
    choose("/some/where/f.hex");
    EXPECT_EQ(dialog->pathBox()->text(), QStringLiteral("/some/where/f.hex"));
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_TRUE(prompts.fileDialogs[0].filter.isEmpty()) << "no filter";
    click(kOpenAt); // cancelled
    EXPECT_EQ(dialog->pathBox()->text(), QStringLiteral("/some/where/f.hex"));
}

TEST_F(FirmwareUpdateTest, UpdateWithoutAFileCannotOpenItAndSendsNothing)
{
    EXPECT_EQ(click(kUpdateAt), kUpdate);
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Can't open firmware file")});
    EXPECT_FALSE(dialog->transferRunning());
    EXPECT_TRUE(trace().empty()) << "not even the backup's reads";
}

// Nothing is sent from a file the keyboard would get in part.
TEST_F(FirmwareUpdateTest, ARefusedFileNamesItsLineAndNothingIsSent)
{
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"first character not a colon", "hello\r\n", "line 1: it does not start with ':'"},
        {"blank line", ":020000040800F2\r\n\r\n:00000001FF\r\n", "line 2: a blank line"},
        {"no end record", ":020000040800F2\r\n", "line 1: the file ends without an end-of-file record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        choose(hexFile(c.text));
        click(kUpdateAt);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("Firmware download failed.\n")));
        EXPECT_TRUE(prompts.messages[0].contains(QString::fromUtf8(c.says)))
            << prompts.messages[0].toStdString();
        EXPECT_FALSE(dialog->transferRunning());
        EXPECT_TRUE(trace().empty());
    }
}

TEST_F(FirmwareUpdateTest, AGoodFileIsBackedUpThenSentAndFillsTheBar)
{
    choose(hexFile(kThreeRecords));
    click(kUpdateAt);
    EXPECT_TRUE(dialog->transferRunning());
    ASSERT_TRUE(waitForTheEnd());
    EXPECT_EQ(dialog->percent(), 100);
    EXPECT_EQ(dialog->barWidth(), 290);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("The Firmware is downloaded successfully.")));
    ASSERT_FALSE(dialog->backupPath().empty());
    EXPECT_TRUE(prompts.messages[0].endsWith(QStringLiteral("A backup of the keyboard's settings is in ") +
                                             QString::fromStdString(dialog->backupPath())));
    EXPECT_TRUE(std::filesystem::exists(dialog->backupPath()));
    EXPECT_EQ(std::filesystem::path(dialog->backupPath()).parent_path(), std::filesystem::path(backups()));
    EXPECT_EQ(config->firmwarePath, folder.file("f.hex"));

    // The backup's reads, then one report per record and nothing after.
    const auto lines = trace();
    ASSERT_GT(lines.size(), 3u);
    for (std::size_t i = 0; i + 3 < lines.size(); ++i)
        EXPECT_NE(lines[i].rfind("> 003a", 0), 0u) << i;
    for (std::size_t i = lines.size() - 3; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("> 003a", 0), 0u) << lines[i];
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
}

// Blank lines after the end record are no lines to send: a transfer that
// succeeded fills the bar.
TEST_F(FirmwareUpdateTest, BlankLinesAfterTheEndRecordStillFillTheBar)
{
    choose(hexFile(std::string(kThreeRecords) + "\r\n\r\n\r\n"));
    click(kUpdateAt);
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("The Firmware is downloaded successfully.")));
    EXPECT_EQ(dialog->percent(), 100);
    EXPECT_EQ(recordsSent(), 3u);
}

TEST_F(FirmwareUpdateTest, WhileATransferRunsUpdateIsRefusedAndClosingWaitsForIt)
{
    open(heldTiming()); // the backup's reads wait at the gate
    choose(hexFile(kThreeRecords));
    click(kUpdateAt);
    ASSERT_TRUE(processEventsUntil([&] { return heldWorker.reached(); }));
    click(kUpdateAt);
    EXPECT_EQ(prompts.messages,
              QStringList{QStringLiteral("The firmware is being sent; wait until it is done.")});
    click(kCancelAt);
    click(kCloseAt);
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible()) << "not closed while the keyboard is being written";
    heldWorker.open();
    ASSERT_TRUE(processEventsUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(recordsSent(), 3u) << "the transfer ran to its end";
    EXPECT_TRUE(
        prompts.messages.last().startsWith(QStringLiteral("The Firmware is downloaded successfully.")));
}

TEST_F(FirmwareUpdateTest, WithoutABackupTheUserDecidesWhetherToUpdate)
{
    reopenKeyboard("mute\n"); // reads never answer; writes go through
    choose(hexFile(kThreeRecords));
    click(kUpdateAt); // answered "no"
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions[0].contains(QStringLiteral("Update the firmware without a backup?")));
    EXPECT_TRUE(prompts.questions[0].contains(QStringLiteral("could not be read")));
    EXPECT_EQ(recordsSent(), 0u);
    EXPECT_EQ(dialog->percent(), 0);
    EXPECT_TRUE(prompts.messages.isEmpty());

    prompts.askAnswers.push_back(true);
    click(kUpdateAt);
    ASSERT_TRUE(processEventsUntil([&] { return prompts.messages.size() == 1; }));
    EXPECT_EQ(recordsSent(), 3u);
    EXPECT_EQ(prompts.messages[0], QString::fromUtf8(kFirmwareDownloaded.en)) << "no backup named";
    EXPECT_TRUE(dialog->backupPath().empty());
}

// A keyboard unplugged during the transfer: the failure with its reason,
// never success, never a hang.
TEST_F(FirmwareUpdateTest, AnUnpluggedKeyboardEndsWithTheReason)
{
    reopenKeyboard("disconnect-after 0\n");
    prompts.askAnswers.push_back(true); // no backup can be read: update anyway
    choose(hexFile(kThreeRecords));
    click(kUpdateAt);
    ASSERT_TRUE(processEventsUntil([&] { return prompts.messages.size() == 1; }));
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("Firmware download failed.\n")));
    EXPECT_GT(prompts.messages[0].size(), QStringLiteral("Firmware download failed.\n").size())
        << "the reason";
    EXPECT_FALSE(prompts.messages[0].contains(QStringLiteral("successfully")));
}

// With no room for a thread's stack an update fails with that reason; an
// earlier update that succeeded does not make it a success.
TEST_F(FirmwareUpdateTest, AnUpdateTheSystemHasNoThreadForFailsWithTheReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The test's own process, run again for the death test, inherits both:
    // a thread's stack is returned to the system when the thread ends (none
    // kept to be used again), and larger than the room left for the heap.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::optional<std::string> savedTunables =
        tunables != nullptr ? std::optional<std::string>(tunables) : std::nullopt;
    ::setenv("GLIBC_TUNABLES", "glibc.pthread.stack_cache_size=0", 1);
    rlimit stack{};
    ASSERT_EQ(::getrlimit(RLIMIT_STACK, &stack), 0);
    const rlimit saved = stack;
    stack.rlim_cur = std::min<rlim_t>(stack.rlim_max, rlim_t{64} << 20);
    ASSERT_EQ(::setrlimit(RLIMIT_STACK, &stack), 0);
    auto withoutRoomForThreads = [&] {
        choose(hexFile(kThreeRecords));
        click(kUpdateAt);
        if (!waitForTheEnd() || prompts.messages.size() != 1)
            std::_Exit(2);
        // The first update's worker is joined when the next one starts.
        if (!testing::leaveNoRoomForThreads(stack.rlim_cur / 4, stack.rlim_cur))
            std::_Exit(3);
        click(kUpdateAt);
        processEventsUntil([&] { return prompts.messages.size() == 2; });
        const std::string said = prompts.messages.value(1).toStdString();
        const bool failed = said.starts_with("Firmware download failed.\n") &&
                            said.find("the system could not start a thread for the job") != std::string::npos;
        std::fprintf(stderr, "%s\n", said.c_str());
        std::_Exit(failed && !dialog->transferRunning() && recordsSent() == 3 ? 0 : 1);
    };
    EXPECT_EXIT(withoutRoomForThreads(), ::testing::ExitedWithCode(0), "");
    ::setrlimit(RLIMIT_STACK, &saved);
    if (savedTunables)
        ::setenv("GLIBC_TUNABLES", savedTunables->c_str(), 1);
    else
        ::unsetenv("GLIBC_TUNABLES");
}

TEST_F(FirmwareUpdateTest, AnEarlierTransferStillRunningRefusesTheUpdate)
{
    ASSERT_TRUE(slot.startDeviceJob(kJobWriteColours, *config, {}, heldTiming()));
    ASSERT_TRUE(processEventsUntil([&] { return heldWorker.reached(); }));
    choose(hexFile(kThreeRecords));
    click(kUpdateAt);
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral(
                                    "The previous keyboard transfer is still running; try again later.")});
    click(kGetVersionAt);
    EXPECT_EQ(prompts.messages.size(), 2);
    EXPECT_FALSE(dialog->transferRunning());
    heldWorker.open();
    slot.waitIdle();
    EXPECT_EQ(recordsSent(), 0u);
}

} // namespace
} // namespace tr60
