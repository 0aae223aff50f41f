// The real message boxes behind the prompt seam, answered by a timer that
// clicks or presses Escape once the box is up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <array>
#include <functional>

#include "app/Prompts.h"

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

} // namespace
} // namespace tr60
