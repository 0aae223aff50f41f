#include "profile/Profile.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "model/ConfigContext.h"
#include "profile/XmlDocument.h"
#include "tests/TempDir.h"

namespace tr60 {
namespace {

// True for a success; `reason` gets the failure as the program shows it.
bool ok(const ProfileResult& result, std::string& reason)
{
    reason = renderResult(result, kLanguageEnglishTag);
    return result.ok();
}

using testing::readText;
using testing::TempDir;
using testing::writeText;

// Everything a profile replaces, for comparing two configurations.
struct Snapshot {
    ActionList combos, macros, emus;
    BacklightColourTable colours;
    std::array<std::int32_t, kCellCount> mode, code;
    std::array<ActionList, kCellCount> list;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshot(const ConfigContext& c)
{
    return Snapshot{
        c.predefinedCombos, c.predefinedMacros, c.predefinedEmus, c.colours, c.mode, c.code, c.list};
}

ActionList listOf(std::initializer_list<const char*> items, int sizeOfView = 0)
{
    ActionList list(sizeOfView);
    for (const char* item : items)
        list.pushItem(item);
    return list;
}

// A configuration touching every mode, every list setting and the characters
// that need escaping.
void fillEverything(ConfigContext& c)
{
    c.reset();
    c.predefinedCombos.pushItem("New Combo 1", listOf({"Left CONTROL", "C"}, 6));
    c.predefinedCombos.pushItem("a&b<c>d\"e'f", listOf({"<", "&", ">"}, 6));
    c.predefinedCombos.ViewStartAt = 1;
    c.predefinedCombos.CursorPos = 1;
    ActionList macro = listOf({"A Down", "<100 ms>", "A UP"}, 9);
    macro.Cycles = 3;
    macro.IsAutoInterval = 1;
    macro.Delay = 250;
    macro.PlayMode = 2;
    c.predefinedMacros.pushItem("\xe5\xae\x8f 1", macro); // Chinese text
    c.predefinedEmus.pushItem("New Emu 1", listOf({"H", "I"}, 9));
    for (int key = 1; key <= kKeyCount; ++key)
        c.colours[key] = KeyColour{key, 255 - key, key * 3 % 256};
    c.colours[7] = KeyColour{300, -1, 256}; // stored as read
    for (int mode = 0; mode <= 8; ++mode) {
        const int key = mode + 1;
        c.modeAt(key, mode % 2) = mode;
        c.codeAt(key, mode % 2) = 100 + mode;
    }
    c.listAt(3, 0) = listOf({"Left CONTROL", "V"});
    c.listAt(4, 1) = macro;
    c.listAt(4, 1).SizeOfView = 7;
    c.listAt(4, 1).ViewStartAt = 2;
    c.listAt(4, 1).CursorPos = 1;
    c.listAt(5, 0) = listOf({"&amp;", "\"quoted\"", "'single'", "<tag>", "a > b"});
    c.listAt(84, 1) = listOf({"Right"});
    c.modeAt(84, 1) = 99; // outside 0..8: stored as read
    c.codeAt(84, 1) = -5;
}

class ProfileFiles : public ::testing::Test {
protected:
    ConfigContext config;
    TempDir dir;
    std::string reason;
};

TEST_F(ProfileFiles, ClearedConfigurationIsWrittenByteForByte)
{
    config.reset();
    const std::string path = dir.file("cleared.pro");
    ASSERT_TRUE(ok(saveProfile(config, path), reason)) << reason;
    EXPECT_EQ(readText(path), readText(TR60_TEST_DATA_DIR "/cleared.pro"));
}

TEST_F(ProfileFiles, RoundTripKeepsEverythingAndSavingIsStable)
{
    fillEverything(config);
    const Snapshot before = snapshot(config);
    const std::string first = dir.file("first.pro");
    ASSERT_TRUE(ok(saveProfile(config, first), reason)) << reason;

    ConfigContext loaded;
    ASSERT_TRUE(ok(loadProfile(loaded, first), reason)) << reason;
    // Row 0 is never saved: it comes back as after "Clear".
    EXPECT_EQ(loaded.codeAt(0, 0), 0);
    loaded.codeAt(0, 0) = config.codeAt(0, 0);
    loaded.codeAt(0, 1) = config.codeAt(0, 1);
    EXPECT_TRUE(snapshot(loaded) == before);
    EXPECT_EQ(loaded.listAt(5, 0).items(), config.listAt(5, 0).items());
    EXPECT_EQ(loaded.predefinedCombos.itemAt(1), "a&b<c>d\"e'f");

    const std::string second = dir.file("second.pro");
    ASSERT_TRUE(ok(saveProfile(loaded, second), reason)) << reason;
    EXPECT_EQ(readText(first), readText(second));
    EXPECT_NE(readText(first).find("t1=\"a&amp;b&lt;c&gt;d&quot;e&apos;f\""), std::string::npos);
}

// The same profile in every encoding the layer reads directly, and GBK.
class ProfileEncodings : public ProfileFiles {
protected:
    void SetUp() override
    {
        fillEverything(config);
        const std::string path = dir.file("utf8.pro");
        ASSERT_TRUE(ok(saveProfile(config, path), reason)) << reason;
        utf8 = readText(path);
        expected = snapshot(config);
        expected.code[0] = expected.code[1] = 0;
    }

    void expectLoads(const std::string& bytes, const std::string& label)
    {
        SCOPED_TRACE(label);
        const std::string path = dir.file(label + ".pro");
        writeText(path, bytes);
        ConfigContext loaded;
        ASSERT_TRUE(ok(loadProfile(loaded, path), reason)) << reason;
        EXPECT_TRUE(snapshot(loaded) == expected);
    }

    std::string utf8;
    Snapshot expected;
};

std::string convert(const std::string& bytes, const char* to)
{
    iconv_t cd = iconv_open(to, "UTF-8");
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

TEST_F(ProfileEncodings, ReadsEveryEncoding)
{
    expectLoads(utf8, "utf8");
    expectLoads("\xEF\xBB\xBF" + utf8, "utf8-bom");
    expectLoads("\xFF\xFE" + convert(utf8, "UTF-16LE"), "utf16le-bom");
    expectLoads("\xFE\xFF" + convert(utf8, "UTF-16BE"), "utf16be-bom");
}

TEST_F(ProfileEncodings, ReadsAGbkDeclaredFileWithChineseItems)
{
    const std::string declared = "encoding=\"UTF-8\"";
    std::string text = utf8;
    text.replace(text.find(declared), declared.size(), "encoding=\"GBK\"");
    const std::string chinese = "\xe4\xb8\xad\xe6\x96\x87\xe5\xae\x8f"; // 中文宏
    const std::string item = "t1=\"Right\"";
    text.replace(text.find(item), item.size(), "t1=\"" + chinese + "\"");
    const std::string gbk = convert(text, "GBK");
    ASSERT_EQ(gbk.find(chinese), std::string::npos) << "really GBK bytes";
    expected.list[static_cast<std::size_t>(ConfigContext::cell(84, 1))].itemAt(0) = chinese;
    expectLoads(gbk, "gbk");
}

TEST_F(ProfileFiles, FailedSaveKeepsThePreviousFile)
{
    const std::string path = dir.file("kept.pro");
    fillEverything(config);
    ASSERT_TRUE(ok(saveProfile(config, path), reason)) << reason;
    const std::string previous = readText(path);

    // Writes beyond 4 KB fail (EFBIG), as on a full disk.
    config.reset();
    struct sigaction ignore {};
    struct sigaction old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved_ok = ok(saveProfile(config, path), reason);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_FALSE(saved_ok);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(readText(path), previous);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(ProfileFiles, SaveThatCannotWriteReportsWhy)
{
    config.reset();
    EXPECT_FALSE(ok(saveProfile(config, dir.file("no/such/dir/x.pro")), reason));
    EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;

    // A directory in the way of the target stays as it is.
    std::filesystem::create_directory(dir.file("taken.pro"));
    reason.clear();
    EXPECT_FALSE(ok(saveProfile(config, dir.file("taken.pro")), reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken.pro")));
}

TEST_F(ProfileFiles, UnreadableOrForeignFilesLeaveTheConfiguration)
{
    fillEverything(config);
    const Snapshot before = snapshot(config);
    writeText(dir.file("empty.pro"), "");
    writeText(dir.file("text.pro"), "just some text");
    writeText(dir.file("other.xml"),
              "<?xml version=\"1.0\"?>\r\n<Other><KEY ID=\"1\" Level=\"0\" Mode=\"1\"/></Other>");
    writeText(dir.file("binary.pro"), std::string("\x00\xFF\xFE\x01\x02", 5));
    std::filesystem::create_directory(dir.file("folder.pro"));
    for (const char* name :
         {"missing.pro", "empty.pro", "text.pro", "other.xml", "binary.pro", "folder.pro"}) {
        SCOPED_TRACE(name);
        reason.clear();
        EXPECT_FALSE(ok(loadProfile(config, dir.file(name)), reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(snapshot(config) == before);
    }
}

TEST_F(ProfileFiles, CutProfileIsRefused)
{
    // A file cut short leaves "TR60" unclosed, and an unclosed element keeps
    // none of its children: loading it would clear everything.
    fillEverything(config);
    const Snapshot before = snapshot(config);
    const std::string path = dir.file("whole.pro");
    ASSERT_TRUE(ok(saveProfile(config, path), reason)) << reason;
    std::string bytes = readText(path);
    bytes.resize(bytes.find("<KEY ID=\"5\""));
    EXPECT_FALSE(ok(loadProfileBytes(config, bytes), reason));
    EXPECT_NE(reason.find("cut short"), std::string::npos) << reason;
    EXPECT_TRUE(snapshot(config) == before);

    // Other damage inside a closed TR60 still loads what can be found.
    std::string damaged = readText(path);
    damaged.replace(damaged.find("<KEY ID=\"5\""), 4, "<KEY ID=\"5\"></x");
    ConfigContext loaded;
    ASSERT_TRUE(ok(loadProfileBytes(loaded, damaged), reason)) << reason;
    EXPECT_EQ(loaded.colours[7], config.colours[7]);
    EXPECT_EQ(loaded.listAt(4, 1), config.listAt(4, 1));
    // An empty profile in the short form is a profile: everything cleared.
    EXPECT_TRUE(ok(loadProfileBytes(loaded, "<TR60/>"), reason)) << reason;
    EXPECT_EQ(loaded.modeAt(4, 1), 0);
}

TEST_F(ProfileFiles, DevicesAreNotReadAsProfiles)
{
    fillEverything(config);
    const Snapshot before = snapshot(config);
    EXPECT_FALSE(ok(loadProfile(config, "/dev/zero"), reason)); // would never end
    EXPECT_NE(reason.find("not a regular file"), std::string::npos) << reason;
    EXPECT_TRUE(snapshot(config) == before);
}

TEST_F(ProfileFiles, SaveThroughASymbolicLinkReplacesItsTarget)
{
    config.reset();
    const std::string target = dir.file("real.pro");
    writeText(target, "old");
    std::filesystem::create_symlink(target, dir.file("link.pro"));
    ASSERT_TRUE(ok(saveProfile(config, dir.file("link.pro")), reason)) << reason;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.pro")));
    EXPECT_EQ(readText(target), readText(TR60_TEST_DATA_DIR "/cleared.pro"));
}

TEST_F(ProfileFiles, SaveRefusesWhatIsNotARegularFileAndLeavesItAlone)
{
    config.reset();
    ASSERT_EQ(mkfifo(dir.file("fifo.pro").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.file("fifo.pro"), dir.file("to-fifo.pro"));
    std::filesystem::create_symlink(dir.file("loop-b.pro"), dir.file("loop-a.pro"));
    std::filesystem::create_symlink(dir.file("loop-a.pro"), dir.file("loop-b.pro"));
    const struct {
        const char* name;
        ProfileCode code;
    } cases[] = {{"fifo.pro", ProfileCode::notRegularFile},
                 {"to-fifo.pro", ProfileCode::notRegularFile},
                 {"loop-a.pro", ProfileCode::cannotWrite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileResult saved = saveProfile(config, dir.file(c.name));
        EXPECT_EQ(saved.code(), c.code) << renderResult(saved, kLanguageEnglishTag);
        EXPECT_NE(saved.detail().find(c.name), std::string::npos) << saved.detail();
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.pro")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("loop-a.pro")));
}

TEST_F(ProfileFiles, AFifoWithoutWriterIsRefusedWithoutWaiting)
{
    fillEverything(config);
    const Snapshot before = snapshot(config);
    ASSERT_EQ(mkfifo(dir.file("fifo.pro").c_str(), 0600), 0);
    const ProfileResult loaded = loadProfile(config, dir.file("fifo.pro"));
    EXPECT_EQ(loaded.code(), ProfileCode::notRegularFile);
    EXPECT_TRUE(snapshot(config) == before);
}

TEST_F(ProfileFiles, AFileBeyondTheProfileSizeIsRefusedUnread)
{
    const std::string path = dir.file("huge.pro");
    {
        std::ofstream out(path, std::ios::binary);
        out << "<TR60/>";
    }
    std::filesystem::resize_file(path, kProfileMaxFileBytes + 1); // sparse: costs no disk
    const ProfileResult loaded = loadProfile(config, path);
    EXPECT_EQ(loaded.code(), ProfileCode::fileTooLarge) << renderResult(loaded, kLanguageEnglishTag);
}

// An item of a million apostrophes grows six times when escaped: more than
// one start tag of the engine holds. The save must fail, not write half.
TEST_F(ProfileFiles, AnItemTooLongToWriteFailsTheSaveAndKeepsThePreviousFile)
{
    const std::string path = dir.file("kept.pro");
    fillEverything(config);
    ASSERT_TRUE(ok(saveProfile(config, path), reason)) << reason;
    const std::string previous = readText(path);

    config.listAt(5, 0) = listOf({"", "B"});
    config.listAt(5, 0).itemAt(0) = std::string(1000000, '\'');
    const ProfileResult saved = saveProfile(config, path);
    EXPECT_EQ(saved.code(), ProfileCode::itemTooLong);
    EXPECT_NE(saved.detail().find("key 5 level 0, item 0"), std::string::npos) << saved.detail();
    EXPECT_EQ(readText(path), previous);
}

TEST_F(ProfileFiles, ItemTextsUpToTheLimitRoundTripAndLongerOnesAreRefusedOnLoad)
{
    config.reset();
    config.listAt(5, 0) = listOf({"", "B"});
    config.listAt(5, 0).itemAt(0) = std::string(kProfileMaxItemText, '\'');
    const std::string path = dir.file("limit.pro");
    ASSERT_TRUE(ok(saveProfile(config, path), reason)) << reason;
    ConfigContext loaded;
    ASSERT_TRUE(ok(loadProfile(loaded, path), reason)) << reason;
    EXPECT_EQ(loaded.listAt(5, 0), config.listAt(5, 0));

    // The same file with one more apostrophe (as another program could write it).
    std::string bytes = readText(path);
    bytes.insert(bytes.find("&apos;"), "&apos;");
    fillEverything(loaded);
    const Snapshot before = snapshot(loaded);
    const ProfileResult refused = loadProfileBytes(loaded, bytes);
    EXPECT_EQ(refused.code(), ProfileCode::itemTooLong);
    EXPECT_NE(refused.detail().find("key 5 level 0, item 0"), std::string::npos) << refused.detail();
    EXPECT_TRUE(snapshot(loaded) == before);
}

// A few hundred bytes must not make the load allocate a hundred megabytes:
// items and elements are bounded by the length of the file.
TEST_F(ProfileFiles, ASmallFileCannotCreateMillionsOfItemsOrElements)
{
    fillEverything(config);
    const Snapshot before = snapshot(config);
    std::string gaps = "<TR60><CurrentSettings>";
    for (int key = 1; key <= 2; ++key)
        gaps += "<KEY ID=\"" + std::to_string(key) +
                "\" Level=\"0\"><ComboKey><List><x ID=\"65535\" t1=\"x\"/></List></ComboKey></KEY>";
    gaps += "</CurrentSettings></TR60>";
    EXPECT_EQ(loadProfileBytes(config, gaps).code(), ProfileCode::tooManyItems);

    std::string dense = "<TR60>";
    for (int i = 0; i < 70000; ++i)
        dense += "<a/>";
    dense += "</TR60>";
    EXPECT_EQ(loadProfileBytes(config, dense).code(), ProfileCode::tooManyElements);
    EXPECT_TRUE(snapshot(config) == before);
}

TEST_F(ProfileFiles, AbsentListAttributesReadAsZero)
{
    const std::string bytes = "<TR60><CurrentSettings><KEY ID=\"1\" Level=\"0\" Mode=\"3\"><ComboKey>"
                              "<List SizeOfView=\"9\"><x ID=\"0\" t1=\"A\"/></List>"
                              "</ComboKey></KEY></CurrentSettings></TR60>";
    ASSERT_TRUE(ok(loadProfileBytes(config, bytes), reason)) << reason;
    const ActionList& list = config.listAt(1, 0);
    EXPECT_EQ(list.SizeOfView, 9);
    EXPECT_EQ(list.ViewStartAt, 0);
    EXPECT_EQ(list.CursorPos, 0);
    EXPECT_EQ(list.Cycles, 0);
    EXPECT_EQ(list.IsAutoInterval, 0);
    EXPECT_EQ(list.Delay, 0);
    EXPECT_EQ(list.PlayMode, 0);
}

TEST_F(ProfileFiles, MissingEntriesGetTheClearedValues)
{
    fillEverything(config);
    for (auto& cell : config.list)
        cell.SizeOfView = 4; // "Clear" keeps the cells' view sizes
    const std::string bytes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TR60>\r\n"
        "<CurrentSettings>\r\n"
        "<KEY ID=\"2\" Level=\"1\" HWCode=\"12\">\r\n<ComboKey>\r\n"
        "<List SizeOfView=\"5\" Cycles=\"2\">\r\n<x ID=\"2\" t1=\"C\"/>\r\n<x ID=\"0\" "
        "t1=\"A\"/>\r\n</List>\r\n"
        "</ComboKey>\r\n</KEY>\r\n"
        "<KEY ID=\"3\" Level=\"0\" Mode=\"2\"/>\r\n"
        "</CurrentSettings>\r\n"
        "<BackgroundLightSettings>\r\n<AREA ID=\"5\" Red=\"9\"/>\r\n</BackgroundLightSettings>\r\n"
        "</TR60>\r\n";
    writeText(dir.file("sparse.pro"), bytes);
    ASSERT_TRUE(ok(loadProfile(config, dir.file("sparse.pro")), reason)) << reason;

    ConfigContext cleared;
    for (auto& cell : cleared.list)
        cell.SizeOfView = 4;
    cleared.reset();
    Snapshot expected = snapshot(cleared);
    expected.colours[5].red = 9;
    const auto two = static_cast<std::size_t>(ConfigContext::cell(2, 1));
    expected.mode[two] = 0; // "Mode" missing reads as 0
    expected.code[two] = 12;
    ActionList& list = expected.list[two];
    list.SizeOfView = 5;
    list.Cycles = 2;
    list.Delay = 0; // absent attributes of a "List" read as 0
    list.resize(3); // IDs 2 and 0: three items, the second empty
    list.itemAt(0) = "A";
    list.itemAt(2) = "C";
    const auto three = static_cast<std::size_t>(ConfigContext::cell(3, 0));
    expected.mode[three] = 2;
    expected.code[three] = 0; // "HWCode" missing reads as 0; no ComboKey: the cleared list
    EXPECT_TRUE(snapshot(config) == expected);
    EXPECT_EQ(config.predefinedMacros.SizeOfView, kMacroViewSize);
    EXPECT_EQ(config.listAt(2, 1).itemText(1), "");
}

TEST_F(ProfileFiles, ElementsOutsideTheModelAreSkipped)
{
    config.reset();
    const std::string bytes =
        "<TR60>\r\n"
        "<BackgroundLightSettings>\r\n"
        "<AREA ID=\"0\" Red=\"1\"/><AREA ID=\"85\" Red=\"2\"/><AREA ID=\"-1\" Red=\"3\"/>"
        "<AREA ID=\"84\" Red=\"4\"/>\r\n"
        "</BackgroundLightSettings>\r\n"
        "<CurrentSettings>\r\n"
        "<KEY ID=\"0\" Level=\"0\" Mode=\"1\"/><KEY ID=\"85\" Level=\"0\" Mode=\"1\"/>"
        "<KEY ID=\"1\" Level=\"2\" Mode=\"1\"/><KEY ID=\"1\" Level=\"-1\" Mode=\"1\"/>"
        "<KEY ID=\"1\" Level=\"1\" Mode=\"3\"><ComboKey><List>"
        "<x ID=\"-1\" t1=\"neg\"/><x ID=\"65536\" t1=\"big\"/><x ID=\"99999999999\" t1=\"huge\"/>"
        "<x ID=\"1\" t1=\"ok\"/>"
        "</List></ComboKey></KEY>\r\n"
        "</CurrentSettings>\r\n"
        "</TR60>\r\n";
    ASSERT_TRUE(ok(loadProfileBytes(config, bytes), reason)) << reason;
    EXPECT_EQ(config.colours[0].red, 0);
    EXPECT_EQ(config.colours[84].red, 4);
    EXPECT_EQ(config.modeAt(0, 0), 0);
    EXPECT_EQ(config.modeAt(1, 0), 0);
    EXPECT_EQ(config.modeAt(1, 1), 3);
    EXPECT_EQ(config.listAt(1, 1).items(), (std::vector<std::string>{"", "ok"}));
}

TEST_F(ProfileFiles, LargestIndexIsAcceptedButNoFileAllocatesWithoutBound)
{
    config.reset();
    ASSERT_TRUE(
        ok(loadProfileBytes(
               config,
               "<TR60><PredefinedCombo><List><x ID=\"65535\" t1=\"last\"/></List></PredefinedCombo></TR60>"),
           reason))
        << reason;
    EXPECT_EQ(config.predefinedCombos.size(), 65536u);
    EXPECT_EQ(config.predefinedCombos.itemAt(65535), "last");

    // Each list asks for 65 536 items; twenty of them pass the limit.
    fillEverything(config);
    const Snapshot before = snapshot(config);
    std::string bytes = "<TR60><CurrentSettings>";
    for (int key = 1; key <= 20; ++key)
        bytes += "<KEY ID=\"" + std::to_string(key) +
                 "\" Level=\"0\"><ComboKey><List><x ID=\"65535\"/></List></ComboKey></KEY>";
    bytes += "</CurrentSettings></TR60>";
    EXPECT_FALSE(ok(loadProfileBytes(config, bytes), reason));
    EXPECT_NE(reason.find("more items"), std::string::npos) << reason;
    EXPECT_TRUE(snapshot(config) == before);
}

TEST_F(ProfileFiles, DeepNestingIsCutOff)
{
    config.reset();
    std::string bytes = "<TR60><PredefinedCombo>";
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        bytes += "<List><x ID=\"0\" t1=\"n\">";
    for (int i = 0; i < depth; ++i)
        bytes += "</x></List>";
    bytes += "</PredefinedCombo></TR60>";
    ASSERT_TRUE(ok(loadProfileBytes(config, bytes), reason)) << reason;
    int levels = 0;
    for (const ActionList* list = &config.predefinedCombos; !list->empty(); list = &list->childAt(0))
        ++levels;
    EXPECT_EQ(levels, kProfileMaxListDepth);
}

TEST_F(ProfileFiles, SectionsInAnotherOrderAreFound)
{
    config.reset();
    const std::string bytes =
        "<TR60><CurrentSettings><KEY ID=\"1\" Level=\"0\" Mode=\"1\" HWCode=\"7\"/></CurrentSettings>"
        "<PredefinedEmu><List SizeOfView=\"3\"><x ID=\"0\" t1=\"e\"/></List></PredefinedEmu>"
        "<PredefinedCombo><List><x ID=\"0\" t1=\"c\"/></List></PredefinedCombo></TR60>";
    ASSERT_TRUE(ok(loadProfileBytes(config, bytes), reason)) << reason;
    EXPECT_EQ(config.codeAt(1, 0), 7);
    EXPECT_EQ(config.predefinedEmus.SizeOfView, 3);
    EXPECT_EQ(config.predefinedEmus.itemAt(0), "e");
    EXPECT_EQ(config.predefinedCombos.itemAt(0), "c");
    EXPECT_TRUE(config.predefinedMacros.empty());
}

TEST(ProfileNumbers, ReadWithTheUsualDecimalConversion)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},
        {"  -7", -7},
        {"+5", 5},
        {"3abc", 3},
        {"abc", 0},
        {"", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"&#52;2", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigContext config;
        config.reset();
        std::string reason;
        const std::string bytes = std::string("<TR60><BackgroundLightSettings><AREA ID=\"1\" Red=\"") +
                                  c.text + "\"/></BackgroundLightSettings></TR60>";
        ASSERT_TRUE(ok(loadProfileBytes(config, bytes), reason)) << reason;
        EXPECT_EQ(config.colours[1].red, c.value);
    }
}

} // namespace
} // namespace tr60
