#include "platform/FileAccess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/TempDir.h"

namespace tr60 {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::size_t entriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// The things a path may name that are not a file to read or replace.
struct Oddity {
    const char* name;
    std::function<std::string(const testing::TempDir&)> make;
};

std::vector<Oddity> oddities()
{
    return {
        {"FifoWithoutWriter",
         [](const testing::TempDir& dir) {
             const std::string path = dir.file("fifo");
             ::mkfifo(path.c_str(), 0600);
             return path;
         }},
        {"Folder",
         [](const testing::TempDir& dir) {
             const std::string path = dir.file("folder");
             fs::create_directory(path);
             return path;
         }},
        {"LinkToAFifo",
         [](const testing::TempDir& dir) {
             const std::string fifo = dir.file("fifo");
             ::mkfifo(fifo.c_str(), 0600);
             fs::create_symlink(fifo, dir.file("link"));
             return dir.file("link");
         }},
    };
}

class OddPaths : public ::testing::TestWithParam<Oddity> {
protected:
    testing::TempDir dir;
};

TEST_P(OddPaths, AreRefusedByTheReaderWithoutWaiting)
{
    const std::string path = GetParam().make(dir);
    std::string bytes = "kept";
    const FileResult read = readWholeFile(path, 1000, bytes);
    EXPECT_EQ(read.code(), FileCode::notRegularFile) << read.detail();
    EXPECT_NE(read.detail().find(path), std::string::npos) << read.detail();
    EXPECT_EQ(bytes, "kept");
}

TEST_P(OddPaths, AreRefusedByTheReplacementAndStayAsTheyWere)
{
    const std::string path = GetParam().make(dir);
    const auto before = fs::symlink_status(path).type();
    const FileResult replaced = replaceFile(path, "new");
    EXPECT_EQ(replaced.code(), FileCode::notRegularFile) << replaced.detail();
    EXPECT_EQ(fs::symlink_status(path).type(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddPaths, ::testing::ValuesIn(oddities()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FileAccess, DevicesAreNotReadAsFiles)
{
    std::string bytes;
    EXPECT_EQ(readWholeFile("/dev/zero", 1000, bytes).code(), FileCode::notRegularFile); // never ends
    EXPECT_EQ(readWholeFile("/dev/null", 1000, bytes).code(), FileCode::notRegularFile); // not "empty"
}

TEST(FileAccess, ReadIsBoundedAndSaysWhatIsMissing)
{
    testing::TempDir dir;
    testing::writeText(dir.file("eleven"), "01234567890");
    std::string bytes;
    EXPECT_EQ(readWholeFile(dir.file("eleven"), 10, bytes).code(), FileCode::tooLarge);
    ASSERT_TRUE(readWholeFile(dir.file("eleven"), 11, bytes));
    EXPECT_EQ(bytes, "01234567890");
    EXPECT_EQ(readWholeFile(dir.file("missing"), 10, bytes).code(), FileCode::notFound);
}

TEST(FileAccess, ALoopOfLinksIsRefused)
{
    testing::TempDir dir;
    fs::create_symlink(dir.file("b"), dir.file("a"));
    fs::create_symlink(dir.file("a"), dir.file("b"));
    const FileResult replaced = replaceFile(dir.file("a"), "new");
    EXPECT_FALSE(replaced);
    EXPECT_NE(replaced.detail().find("symbolic links"), std::string::npos) << replaced.detail();
    EXPECT_TRUE(fs::is_symlink(dir.file("a")));
}

TEST(FileAccess, ReplacementKeepsTheModeAndFollowsTheLink)
{
    testing::TempDir dir;
    const std::string target = dir.file("private.txt");
    testing::writeText(target, "old");
    ::chmod(target.c_str(), 0640);
    fs::create_symlink(target, dir.file("link.txt"));

    ASSERT_TRUE(replaceFile(dir.file("link.txt"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(testing::readText(target), "new");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(entriesIn(dir.path()), 2u) << "the target and the link, nothing else";
}

TEST(FileAccess, ANewFileGetsTheModeTheUmaskLeaves)
{
    testing::TempDir dir;
    const mode_t mask = ::umask(027);
    const FileResult made = replaceFile(dir.file("new.txt"), "x");
    const FileResult privateMade = replaceFile(dir.file("private.txt"), "x", kPrivateFileMode);
    ::umask(mask);
    ASSERT_TRUE(made) << made.detail();
    ASSERT_TRUE(privateMade) << privateMade.detail();
    EXPECT_EQ(modeOf(dir.file("new.txt")), 0640u);
    EXPECT_EQ(modeOf(dir.file("private.txt")), 0600u);
}

// The open temporary of a replacement in progress, found among this
// process's descriptors (an O_TMPFILE shows as "folder/#inode (deleted)").
std::string openTemporaryIn(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const fs::path named = fs::read_symlink(entry.path(), ec);
        if (!ec && named.string().starts_with(folder.string() + "/") &&
            named.string().find("private.txt") == std::string::npos)
            return entry.path().string();
    }
    return {};
}

TEST(FileAccess, TheTemporaryIsPrivateUnnamedAndGoneWhenAbandoned)
{
    testing::TempDir dir;
    const std::string target = dir.file("private.txt");
    testing::writeText(target, "old");
    ::chmod(target.c_str(), 0644);
    {
        FileReplacement replacement;
        ASSERT_TRUE(replacement.begin(target));
        ASSERT_TRUE(replacement.write(std::string(1 << 20, 'x')));
        const std::string temporary = openTemporaryIn(dir.path());
        ASSERT_FALSE(temporary.empty());
        EXPECT_EQ(modeOf(temporary), 0600u) << "while it is written";
        EXPECT_EQ(entriesIn(dir.path()), 1u) << "no name in the folder while it is written";
    }
    EXPECT_EQ(testing::readText(target), "old");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(FileAccess, AProcessKilledWhileReplacingLeavesNothingBehind)
{
    testing::TempDir dir;
    const std::string target = dir.file("state.txt");
    testing::writeText(target, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileReplacement replacement;
        if (replacement.begin(target) && replacement.write(std::string(4 << 20, 'x')))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(testing::readText(target), "old");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// Short runs are buffered and long ones written at once: the file holds
// them in the order given, whatever their mix of lengths.
TEST(FileAccess, RunsOfEveryLengthArriveInOrder)
{
    testing::TempDir dir;
    const std::string target = dir.file("mixed.txt");
    const std::size_t lengths[] = {3, 16383, 16384, 1, 70000, 5, 300000, 250000, 7, 262144, 2};
    FileReplacement replacement;
    ASSERT_TRUE(replacement.begin(target));
    std::string expected;
    char letter = 'a';
    for (const std::size_t length : lengths) {
        const std::string run(length, letter++);
        ASSERT_TRUE(replacement.write(run));
        expected += run;
    }
    ASSERT_TRUE(replacement.commit());
    EXPECT_TRUE(testing::readText(target) == expected);
}

TEST(FileAccess, AFolderThatIsMissingFailsTheReplacement)
{
    testing::TempDir dir;
    const FileResult replaced = replaceFile(dir.file("no/such/folder/x"), "x");
    EXPECT_EQ(replaced.code(), FileCode::cannotCreate);
    EXPECT_NE(replaced.detail().find("No such file"), std::string::npos) << replaced.detail();
}

TEST(FileAccess, AppendingToAFifoWithoutReaderFailsAtOnce)
{
    testing::TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int fd = -1;
    const FileResult opened = openForAppending(fifo, fd);
    EXPECT_EQ(opened.code(), FileCode::cannotOpen);
    EXPECT_EQ(fd, -1);
}

TEST(FileAccess, TheLockKeepsASecondHolderWaitingUntilTheFirstReplacedTheFile)
{
    testing::TempDir dir;
    const std::string path = dir.file("counter");
    testing::writeText(path, "0");
    // Each thread adds one to the number in the file, ten times: with the
    // lock held from the read to the replacement no addition is lost.
    auto addOne = [&] {
        for (int k = 0; k < 10; ++k) {
            InputFile locked;
            std::string text;
            if (!InputFile::openLocked(path, 100, locked) || !locked.readRest(text))
                return;
            if (!replaceFile(path, std::to_string(std::stoi(text) + 1)))
                return;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(addOne);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(testing::readText(path), "40");
}

TEST(FileAccess, LockingAMissingFileCreatesItEmptyAndPrivate)
{
    testing::TempDir dir;
    InputFile locked;
    ASSERT_TRUE(InputFile::openLocked(dir.file("new"), 100, locked));
    EXPECT_EQ(locked.size(), 0u);
    EXPECT_EQ(modeOf(dir.file("new")) & 0077, 0u);
}

} // namespace
} // namespace tr60
