// The real message boxes behind the prompt seam, answered by a timer that
// clicks or presses Escape once the box is up; documents opened through a
// stand-in xdg-open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Prompts.h"
#include "tests/TempDir.h"
#include "tests/app/WindowFixture.h"

namespace tr60 {
namespace {

// Runs `answer` on the first message box that opens.
void whenBoxOpens(std::function<void(QMessageBox&)> answer)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(*box);
        }
    });
    timer->start(5);
}

const std::array<QString, 3> kAnswers{QStringLiteral("Save"), QStringLiteral("End without saving"),
                                      QStringLiteral("Stay")};

TEST(QtPrompts, ThreeWayQuestionGivesTheAnswerClicked)
{
    QtPrompts prompts;
    for (int chosen = 0; chosen < 3; ++chosen) {
        SCOPED_TRACE(chosen);
        whenBoxOpens([chosen](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == kAnswers[static_cast<std::size_t>(chosen)])
                    button->click();
            }
        });
        EXPECT_EQ(prompts.choose(nullptr, QStringLiteral("Unsaved changes"), kAnswers), chosen);
    }
}

TEST(QtPrompts, EscapeOnTheThreeWayQuestionIsTheLastAnswer)
{
    QtPrompts prompts;
    whenBoxOpens([](QMessageBox& box) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &escape);
    });
    EXPECT_EQ(prompts.choose(nullptr, QStringLiteral("Unsaved changes"), kAnswers), 2);
}

// An xdg-open first on PATH that notes its argument and then runs `then`.
class StandInOpener {
public:
    explicit StandInOpener(const std::string& then) : savedPath_(qgetenv("PATH"))
    {
        testing::writeText(folder_.file("xdg-open"),
                           "#!/bin/sh\necho \"$1\" >\"" + folder_.file("opened") + "\"\n" + then + "\n");
        std::filesystem::permissions(folder_.file("xdg-open"), std::filesystem::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString(folder_.path().string()) + ':' + savedPath_);
    }
    ~StandInOpener() { qputenv("PATH", savedPath_); }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    std::string opened() const { return testing::readText(folder_.file("opened")); }

private:
    testing::TempDir folder_;
    QByteArray savedPath_;
};

// xdg-open ends with status 3 when nothing on the desktop shows the type.
// The window never waits for it: the verdict comes through the event loop,
// and a viewer xdg-open keeps in the foreground is a document shown.
TEST(QtPrompts, OpenDocumentReturnsAtOnceAndReportsWhenNothingShowsIt)
{
    struct Case {
        const char* opener;
        bool shown;
    };
    for (const Case& c : {Case{"exit 0", true}, Case{"exit 3", false}, Case{"exec sleep 30", true}}) {
        SCOPED_TRACE(c.opener);
        testing::TempDir gate;
        const std::string go = gate.file("go");
        StandInOpener opener("while [ ! -e \"" + go + "\" ]; do sleep 0.01; done\n" + c.opener);
        QtPrompts prompts;
        bool notShown = false;
        prompts.openDocument(QStringLiteral("/usr/share/doc/tr60/en-US/index.html"),
                             [&] { notShown = true; });
        // The opener is still held at its gate, so a blocking wait would have
        // come back with no verdict at all.
        EXPECT_FALSE(notShown);
        testing::writeText(go, "");
        ASSERT_TRUE(testing::processEventsUntil([&] { return !opener.opened().empty(); }));
        EXPECT_EQ(opener.opened(), "file:///usr/share/doc/tr60/en-US/index.html\n");
        testing::processEventsUntil([&] { return notShown; },
                                    std::chrono::milliseconds(c.shown ? 300 : 5000));
        EXPECT_EQ(notShown, !c.shown);
    }
}

} // namespace
} // namespace tr60
