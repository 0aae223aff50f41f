// Prompts for tests: answers come from queues the test fills, and every
// text shown is recorded. An empty queue answers "cancelled" / "no" / the
// last of three answers; so do an empty path and an invalid colour in the
// queues.
#pragma once

#include <QStringList>

#include <deque>
#include <functional>

#include "app/Prompts.h"

namespace tr60 {

class ScriptedPrompts final : public Prompts {
public:
    std::deque<QString> saveAnswers;
    std::deque<QString> openAnswers;
    std::deque<bool> askAnswers;
    std::deque<int> chooseAnswers; // index of the answer; empty: the last (Escape)
    std::deque<QColor> colourAnswers;
    bool openDocumentResult = true;

    QStringList messages;  // every message box, in order
    QStringList questions; // every question asked (yes/no and three-way)
    QStringList openedDocuments;
    std::vector<QColor> colourInitials; // the colour each colour dialog opened with
    std::vector<FileDialogSpec> fileDialogs;
    // Runs while a message box would be open (tests look at the window then).
    std::function<void(const QString&)> onMessage;

    void message(QWidget*, const QString& text) override
    {
        messages << text;
        if (onMessage)
            onMessage(text);
    }
    bool ask(QWidget*, const QString& text) override
    {
        questions << text;
        return take(askAnswers, false);
    }
    int choose(QWidget*, const QString& text, const std::array<QString, 3>&) override
    {
        questions << text;
        return take(chooseAnswers, 2);
    }
    std::optional<QString> saveFileName(QWidget*, const FileDialogSpec& spec) override
    {
        fileDialogs.push_back(spec);
        return path(take(saveAnswers, QString()));
    }
    std::optional<QString> openFileName(QWidget*, const FileDialogSpec& spec) override
    {
        fileDialogs.push_back(spec);
        return path(take(openAnswers, QString()));
    }
    std::optional<QColor> colour(QWidget*, const QColor& initial) override
    {
        colourInitials.push_back(initial);
        const QColor chosen = take(colourAnswers, QColor());
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }
    void openDocument(const QString& path, std::function<void()> whenNotShown) override
    {
        openedDocuments << path;
        if (!openDocumentResult)
            whenNotShown();
    }

private:
    static std::optional<QString> path(const QString& answer)
    {
        if (answer.isEmpty())
            return std::nullopt;
        return answer;
    }
    template <typename T> static T take(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

} // namespace tr60
