#include "app/Prompts.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace tr60 {
namespace {

const QString kCaption = QStringLiteral("TR60");
// How long xdg-open may take to say that nothing can show a document; an
// opener still running after that has handed the document to a viewer.
constexpr int kOpenerVerdictMs = 3000;

std::optional<QString> runFileDialog(QWidget* parent, const FileDialogSpec& spec,
                                     QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, kCaption);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(qtFileFilter(spec.filter));
    dialog.setDefaultSuffix(spec.defaultExtension);
    // Overwrite confirmation is on unless DontConfirmOverwrite is set.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace

QString qtFileFilter(const QString& pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        if (description.isEmpty())
            break; // the "||" that ends the list
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file there; here it would miss names without a dot.
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        // Qt reads the patterns from the parentheses, so keep only the
        // description's own text before them.
        QString name = description;
        if (const qsizetype open = name.indexOf(QLatin1Char('(')); open > 0)
            name = name.left(open).trimmed();
        filters << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

void QtPrompts::message(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, kCaption, text, QMessageBox::Ok);
}

bool QtPrompts::ask(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, kCaption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

int QtPrompts::choose(QWidget* parent, const QString& text, const std::array<QString, 3>& answers)
{
    QMessageBox box(QMessageBox::Question, kCaption, text, QMessageBox::NoButton, parent);
    QPushButton* first = box.addButton(answers[0], QMessageBox::AcceptRole);
    QPushButton* second = box.addButton(answers[1], QMessageBox::DestructiveRole);
    QPushButton* last = box.addButton(answers[2], QMessageBox::RejectRole);
    box.setDefaultButton(first);
    box.setEscapeButton(last);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == first)
        return 0;
    if (clicked == second)
        return 1;
    return 2;
}

std::optional<QString> QtPrompts::saveFileName(QWidget* parent, const FileDialogSpec& spec)
{
    return runFileDialog(parent, spec, QFileDialog::AcceptSave);
}

std::optional<QString> QtPrompts::openFileName(QWidget* parent, const FileDialogSpec& spec)
{
    return runFileDialog(parent, spec, QFileDialog::AcceptOpen);
}

std::optional<QColor> QtPrompts::colour(QWidget* parent, const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, parent, kCaption);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QtPrompts::~QtPrompts()
{
    // Ending an opener reports its end at once; nobody is left to tell.
    for (QProcess* opener : openers_.findChildren<QProcess*>())
        QObject::disconnect(opener, nullptr, nullptr, nullptr);
}

void QtPrompts::openDocument(const QString& path, std::function<void()> whenNotShown)
{
    const QUrl url = QUrl::fromLocalFile(path);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            whenNotShown();
        return;
    }
    // Qt only reports that xdg-open started. With nothing on the desktop for
    // the document's type xdg-open ends soon with a non-zero status, so its
    // end is watched for a while. A viewer it keeps running in the
    // foreground counts as shown, whatever that viewer ends with later.
    auto* process = new QProcess(&openers_);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer running;
    running.start();
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, whenNotShown](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         whenNotShown();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, whenNotShown, running](int exitCode, QProcess::ExitStatus status) {
                         const bool failed = status != QProcess::NormalExit || exitCode != 0;
                         if (failed && !running.hasExpired(kOpenerVerdictMs))
                             whenNotShown();
                         process->deleteLater();
                     });
    process->start(opener, {url.toString()});
}

} // namespace tr60
