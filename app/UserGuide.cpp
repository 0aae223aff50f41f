#include "app/UserGuide.h"

#include <QDir>
#include <QFileInfo>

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
    const QString helpFile = QDir(programFolder).filePath(QStringLiteral("TR60.chm"));
    // A help file nothing here can show falls through to the guide.
    if (QFileInfo(helpFile).isFile() && prompts.openDocument(helpFile))
        return;
    const QString guide = userGuidePath(programFolder, language);
    if (!QFileInfo(guide).isFile())
        prompts.message(parent, text(texts::kGuideMissing, language) + guide);
    else if (!prompts.openDocument(guide))
        prompts.message(parent, text(texts::kGuideNoViewer, language) + guide);
}

} // namespace tr60
