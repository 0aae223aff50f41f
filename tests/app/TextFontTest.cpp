#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

#include <span>
#include <string>
#include <vector>

#include "app/SkinResources.h"
#include "app/TextFont.h"
#include "app/Texts.h"
#include "resources/PictureLayout.h"

namespace tr60 {
namespace {

constexpr const char* kDrawBefore = "--draw-with-the-systems-fonts";

// Every line at every size a window font has, drawn with the system's fonts
// alone, then with the program's text font. The first drawing is a run of
// this program of its own (main below): once Qt has found a font for a
// character it keeps using it in that process.
class ProgramTextFont : public ::testing::Test {
public:
    static QStringList lines() { return heldLines() + windowTexts() + beyondTheCut(); }

    static std::vector<QImage> drawAll()
    {
        std::vector<QImage> images;
        for (const QString& line : lines()) {
            for (int size = 1; size < kFontCount; ++size)
                images.push_back(drawn(size, line));
        }
        return images;
    }

protected:
    static void SetUpTestSuite()
    {
        if (!QFontDatabase::families().contains(textFontSourceFamily())) {
            missing_ = true;
            return;
        }
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("before"));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kDrawBefore), file});
        QFile drawnBefore(file);
        if (!child.waitForFinished(60000) || child.exitCode() != 0 ||
            !drawnBefore.open(QIODevice::ReadOnly)) {
            reason_ =
                "the drawing with the system's fonts failed: " + child.readAllStandardError().toStdString();
            return;
        }
        QDataStream in(&drawnBefore);
        QList<QImage> images;
        in >> images;
        before_.assign(images.begin(), images.end());
        std::string reason;
        used_ = useProgramTextFont(reason);
        reason_ = reason;
    }

    void SetUp() override
    {
        if (missing_)
            GTEST_SKIP()
                << textFontSourceFamily().toStdString()
                << " is not installed here (Debian package fonts-wqy-microhei): nothing to compare with";
        ASSERT_TRUE(used_) << reason_;
    }

    static QImage drawn(int pixelSize, const QString& line)
    {
        QFont font; // as the windows' fonts: the desktop's family, a pixel size
        font.setPixelSize(pixelSize);
        QImage image(pixelSize * (static_cast<int>(line.size()) + 2), pixelSize * 3, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, line);
        return image;
    }

    // The families the glyphs of `line` are drawn from.
    static QStringList familiesDrawing(const QString& line)
    {
        QFont font;
        font.setPixelSize(12);
        QTextLayout layout(line, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList families;
        for (const QGlyphRun& run : layout.glyphRuns())
            families.append(run.rawFont().familyName());
        families.removeDuplicates();
        return families;
    }

    // Every character the cut holds, in lines of 40.
    static QStringList heldLines()
    {
        const QRawFont cut(textFontData(), 12);
        QString held;
        for (char32_t c = 0x21; c < 0x10000; ++c) {
            if (c != 0x7F && !QChar::isSurrogate(c) && cut.supportsCharacter(c))
                held += QChar(c);
        }
        QStringList lines;
        for (qsizetype from = 0; from < held.size(); from += 40)
            lines.append(held.mid(from, 40));
        return lines;
    }

    static QStringList windowTexts()
    {
        std::vector<Bilingual> texts{texts::kTitle, texts::kKeyboardMissingSteps, texts::kUnsavedOnExit,
                                     texts::kInstallRuleHint, res::mainwindow::kSubtitle.text};
        for (const std::span<const res::Caption> captions :
             {std::span<const res::Caption>(res::mainwindow::kCaptions),
              std::span<const res::Caption>(res::progress::kCaptions),
              std::span<const res::Caption>(res::firmware::kCaptions),
              std::span<const res::Caption>(res::backlight::kCaptions)}) {
            for (const res::Caption& caption : captions)
                texts.push_back(caption.text);
        }
        QStringList lines;
        for (const Bilingual& text : texts)
            lines << QString::fromUtf8(text.zh) << QString::fromUtf8(text.en);
        return lines;
    }

    // A file name or a keyboard's answer may hold any character.
    static QStringList beyondTheCut() { return {QStringLiteral("龘鬱讟")}; }

    static inline bool missing_ = false;
    static inline bool used_ = false;
    static inline std::string reason_;
    static inline std::vector<QImage> before_;
};

TEST_F(ProgramTextFont, DrawsEveryLineAsTheSystemsFontsDid)
{
    ASSERT_GT(heldLines().size(), 10) << "the cut holds the program's few hundred characters";
    const std::vector<QImage> after = drawAll();
    ASSERT_EQ(after.size(), before_.size());
    const QStringList all = lines();
    for (std::size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(after[i], before_[i]) << all.at(static_cast<qsizetype>(i) / (kFontCount - 1)).toStdString()
                                        << " at " << i % (kFontCount - 1) + 1 << " px";
    }
}

TEST_F(ProgramTextFont, DrawsTheWindowsTextsFromItAndTheRestFromItsSource)
{
    const QString desktop = QRawFont::fromFont(QFont(), QFontDatabase::Latin).familyName();
    for (const QString& line : windowTexts()) {
        for (const QString& family : familiesDrawing(line))
            EXPECT_TRUE(family == desktop || family == textFontFamily())
                << line.toStdString() << ": " << family.toStdString();
    }
    for (const QString& line : beyondTheCut()) {
        for (const QChar c : line)
            ASSERT_FALSE(QRawFont(textFontData(), 12).supportsCharacter(c))
                << "pick characters the cut lacks";
        EXPECT_EQ(familiesDrawing(line), QStringList{textFontSourceFamily()});
    }
}

} // namespace
} // namespace tr60

// Tests on Qt's offscreen platform; with kDrawBefore FILE, only the drawing
// with the system's fonts, written to FILE.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication application(argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == tr60::kDrawBefore) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        const std::vector<QImage> images = tr60::ProgramTextFont::drawAll();
        QDataStream stream(&out);
        stream << QList<QImage>(images.begin(), images.end());
        return out.flush() ? 0 : 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
