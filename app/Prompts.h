// The one seam for everything that asks the user or the desktop: message
// boxes, file dialogs, the colour chooser and opening a document. Windows
// never call QMessageBox or QFileDialog themselves, so tests can script the
// answers (ScriptedPrompts) and check what the user would have seen.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace tr60 {

// A file dialog as the windows describe it: the filter in the
// "desc|pattern|desc|pattern||" form and the extension added to a name
// typed without one.
struct FileDialogSpec {
    QString filter;
    QString defaultExtension;
};

class Prompts {
public:
    virtual ~Prompts() = default;

    // A message with the program's name as caption and an OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // A yes/no question; true for yes.
    virtual bool ask(QWidget* parent, const QString& text) = 0;
    // A question with three answers (save / exit without saving / cancel):
    // the index of the answer chosen. The first is the default; closing
    // the box (Escape) chooses the last, which must be the harmless one.
    virtual int choose(QWidget* parent, const QString& text, const std::array<QString, 3>& answers) = 0;
    // The path to save to (the user confirmed replacing an existing file),
    // or nothing when cancelled.
    virtual std::optional<QString> saveFileName(QWidget* parent, const FileDialogSpec& spec) = 0;
    // An existing file to open, or nothing when cancelled.
    virtual std::optional<QString> openFileName(QWidget* parent, const FileDialogSpec& spec) = 0;
    // A chosen colour, or nothing when cancelled.
    virtual std::optional<QColor> colour(QWidget* parent, const QColor& initial) = 0;
    // Hands a document to the desktop's viewer and returns at once; the
    // window stays live while the desktop decides. `whenNotShown` runs later,
    // on the UI thread, when nothing on the desktop could show it.
    virtual void openDocument(const QString& path, std::function<void()> whenNotShown) = 0;
};

// "pro(*.pro)|*.pro|All Files(*.*)|*.*||" becomes "pro (*.pro);;All Files (*)".
QString qtFileFilter(const QString& pipeFilter);

// The real dialogs.
class QtPrompts final : public Prompts {
public:
    void message(QWidget* parent, const QString& text) override;
    bool ask(QWidget* parent, const QString& text) override;
    int choose(QWidget* parent, const QString& text, const std::array<QString, 3>& answers) override;
    std::optional<QString> saveFileName(QWidget* parent, const FileDialogSpec& spec) override;
    std::optional<QString> openFileName(QWidget* parent, const FileDialogSpec& spec) override;
    std::optional<QColor> colour(QWidget* parent, const QColor& initial) override;
    void openDocument(const QString& path, std::function<void()> whenNotShown) override;

    QtPrompts() = default;
    QtPrompts(const QtPrompts&) = delete;
    QtPrompts& operator=(const QtPrompts&) = delete;
    // Openers still deciding are let go without a word: whoever asked is gone.
    ~QtPrompts() override;

private:
    QObject openers_; // the xdg-open runs still being watched
};

} // namespace tr60
