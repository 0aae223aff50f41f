// Help opens TR60.chm when one lies beside the program, else the guide in the
// interface language; a missing guide or a desktop without a viewer is a
// message that names the file.
#include "app/UserGuide.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptedPrompts.h"
#include "app/Texts.h"
#include "device/FirmwareCheck.h"
#include "profile/KeyboardBackup.h"
#include "tests/TempDir.h"

namespace tr60 {
namespace {

class UserGuideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(tree.path().empty());
        std::filesystem::create_directories(tree.path() / "bin");
        for (const char* language : {"zh-CN", "en-US"}) {
            std::filesystem::create_directories(tree.path() / "share/doc/tr60" / language);
            testing::writeText((tree.path() / "share/doc/tr60" / language / "index.html").string(), "<html>");
        }
    }
    QString bin() const { return QString::fromStdString((tree.path() / "bin").string()); }
    QString inTree(const char* relative) const
    {
        return QString::fromStdString((tree.path() / relative).lexically_normal().string());
    }

    testing::TempDir tree;
    ScriptedPrompts prompts;
};

TEST_F(UserGuideTest, GuideSitsBesideTheProgramsFolderInEachLanguage)
{
    EXPECT_EQ(userGuidePath(QStringLiteral("/opt/tr60/bin"), "zh-CN"),
              QStringLiteral("/opt/tr60/share/doc/tr60/zh-CN/index.html"));
    EXPECT_EQ(userGuidePath(QStringLiteral("/opt/tr60/bin"), "en-US"),
              QStringLiteral("/opt/tr60/share/doc/tr60/en-US/index.html"));
    EXPECT_EQ(userGuidePath(QStringLiteral("/usr/bin/"), "fr-FR"),
              QStringLiteral("/usr/share/doc/tr60/en-US/index.html"));
}

TEST_F(UserGuideTest, OpensTheGuideInTheInterfaceLanguage)
{
    openHelp(prompts, nullptr, bin(), "zh-CN");
    openHelp(prompts, nullptr, bin(), "en-US");
    EXPECT_EQ(prompts.openedDocuments, (QStringList{inTree("share/doc/tr60/zh-CN/index.html"),
                                                    inTree("share/doc/tr60/en-US/index.html")}));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(UserGuideTest, AHelpFileBesideTheProgramOpensFirst)
{
    testing::writeText((tree.path() / "bin/TR60.chm").string(), "ITSF");
    openHelp(prompts, nullptr, bin(), "en-US");
    EXPECT_EQ(prompts.openedDocuments, QStringList{inTree("bin/TR60.chm")});
}

TEST_F(UserGuideTest, WithoutAViewerForEitherTheMessageNamesTheGuide)
{
    testing::writeText((tree.path() / "bin/TR60.chm").string(), "ITSF");
    prompts.openDocumentResult = false;
    openHelp(prompts, nullptr, bin(), "en-US");
    const QString guide = inTree("share/doc/tr60/en-US/index.html");
    EXPECT_EQ(prompts.openedDocuments, (QStringList{inTree("bin/TR60.chm"), guide}));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("No program to show the user guide")))
        << prompts.messages[0].toStdString();
    EXPECT_TRUE(prompts.messages[0].endsWith(guide)) << prompts.messages[0].toStdString();
}

TEST_F(UserGuideTest, AMissingGuideIsNamedInTheInterfaceLanguage)
{
    std::filesystem::remove_all(tree.path() / "share");
    openHelp(prompts, nullptr, bin(), "zh-CN");
    EXPECT_TRUE(prompts.openedDocuments.isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0],
              QStringLiteral("找不到用户指南：") + inTree("share/doc/tr60/zh-CN/index.html"));
}

// What the firmware section tells the user to expect, in the program's own
// words: every line of each sentence, the parts around a filled-in reason.
TEST(UserGuidePages, QuoteTheFirmwareWindowsSentencesExactly)
{
    struct Quote {
        Bilingual sentence;
        bool firstLineOnly;
    };
    const Quote quotes[] = {
        {texts::kFlashWithoutBackup, false}, {kBackupIsIn, false},
        {kFirmwareDownloaded, true},         {kFirmwareDownloadFailed, false},
        {kFirmwareFileUnopened, false},      {texts::kFirmwareAlreadyRunning, false},
    };
    for (const char* language : {"zh-CN", "en-US"}) {
        SCOPED_TRACE(language);
        std::ifstream file(std::string(TR60_GUIDE_DIR) + "/" + language + "/index.html");
        ASSERT_TRUE(file) << "no guide page";
        std::stringstream page;
        page << file.rdbuf();
        // As a browser shows it: every run of white space one space.
        std::string html;
        for (char c : page.str()) {
            const bool space = c == ' ' || c == '\n' || c == '\t';
            if (!space || html.empty() || html.back() != ' ')
                html += space ? ' ' : c;
        }
        EXPECT_NE(html.find("~/.local/state/tr60/backups/tr60-backup-"), std::string::npos);
        for (const Quote& quote : quotes) {
            std::string text = quote.sentence.in(language);
            if (quote.firstLineOnly)
                text = text.substr(0, text.find('\n'));
            std::vector<std::string> pieces;
            std::size_t from = 0;
            while (from <= text.size()) {
                const std::size_t line = text.find('\n', from), reason = text.find("%1", from);
                const std::size_t end = std::min({line, reason, text.size()});
                pieces.push_back(text.substr(from, end - from));
                from = end + (end == reason ? 2 : 1);
            }
            for (std::string piece : pieces) {
                while (!piece.empty() && piece.back() == ' ')
                    piece.pop_back();
                if (!piece.empty()) {
                    EXPECT_NE(html.find(piece), std::string::npos)
                        << "the guide does not say \"" << piece << "\"";
                }
            }
        }
    }
}

} // namespace
} // namespace tr60
