#include "app/UserGuide.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <string>

#include "app/Prompts.h"
#include "app/Texts.h"

namespace tr60 {

QString userGuidePath(const QString& programFolder, std::string_view language)
{
    // The guide has one folder per language, named by its tag.
    const QString folder = QString::fromLatin1(Bilingual{"zh-CN", "en-US"}.in(language));
    return QDir::cleanPath(
        QDir(programFolder)
            .filePath(QStringLiteral("../share/doc/tr60/") + folder + QStringLiteral("/index.html")));
}

void openHelp(Prompts& prompts, QWidget* parent, const QString& programFolder, std::string_view language)
{
    // The desktop may answer after the window is gone: the message then has
    // no window to sit on.
    const QPointer<QWidget> window(parent);
    const QString guide = userGuidePath(programFolder, language);
    auto openGuide = [&prompts, window, guide, language = std::string(language)] {
        if (!QFileInfo(guide).isFile()) {
            prompts.message(window, text(texts::kGuideMissing, language) + guide);
            return;
        }
        prompts.openDocument(guide, [&prompts, window, guide, language] {
            prompts.message(window, text(texts::kGuideNoViewer, language) + guide);
        });
    };
    const QString helpFile = QDir(programFolder).filePath(QStringLiteral("TR60.chm"));
    // A help file nothing here can show falls through to the guide.
    if (QFileInfo(helpFile).isFile())
        prompts.openDocument(helpFile, openGuide);
    else
        openGuide();
}

} // namespace tr60
