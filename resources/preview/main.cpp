// tr60res_preview OUTDIR — composes a few windows from libTR60RES the way
// the program paints them (background, element looks cut from the hover
// and active pictures, captions in the shared 13-pixel font) and writes
// them as PNG files, to look at the pictures in use. Not part of the build
// by default: `cmake --build BUILD --target tr60res_preview`.
#include "resources/PackedPicture.h"
#include "resources/PictureLayout.h"
#include "resources/TR60RES.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <span>
#include <string_view>

namespace {

namespace r = tr60::res;

QImage bitmap(int id)
{
    const unsigned char* data = nullptr;
    size_t size = 0;
    if (TR60RES_bitmap(id, &data, &size) != 1)
        return {};
    std::string ignored;
    return tr60::res::unpackPicture(data, size, ignored);
}

QRect toQRect(r::Rect rect)
{
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

void copyLook(QPainter& p, const QImage& from, r::Rect rect)
{
    p.drawImage(toQRect(rect), from, toQRect(rect));
}

void caption(QPainter& p, r::Rect rect, const char* text, QColor colour = QColor(200, 200, 200))
{
    QFont f;
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(toQRect(rect), Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(text));
}

using Language = std::string_view;
constexpr Language kChinese = tr60::kLanguageChineseTag;
constexpr Language kEnglish = tr60::kLanguageEnglishTag;

void captions(QPainter& p, std::span<const r::Caption> list, Language language)
{
    for (const r::Caption& c : list)
        caption(p, c.rect, c.text.in(language));
}

QImage mainWindow(Language language)
{
    namespace w = r::mainwindow;
    QImage out = bitmap(w::kBackground);
    const QImage hover = bitmap(w::kHover), active = bitmap(w::kActive);
    QPainter p(&out);
    for (int key : {1, 18, 34, 48, 78})
        copyLook(p, active, tr60::kKeyTable[key - 1].rect);
    copyLook(p, hover, tr60::kKeyTable[52].rect);
    copyLook(p, hover, w::kButtons[7].rect);
    copyLook(p, active, w::kUpperIndicator);
    captions(p, std::span(w::kCaptions).first(8), language);
    caption(p, w::kUpperIndicator, tr60::kLayerNames[0].in(language), QColor(0, 255, 0));
    caption(p, w::kLowerIndicator, tr60::kLayerNames[1].in(language));
    p.setPen(QColor(255, 111, 0));
    p.drawText(toQRect(w::kSummaryBox).adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               QString::fromUtf8(
                   tr60::Bilingual{"TR60 编程软件 [版本 1.0.5]", "TR60 Programming Software [Ver 1.0.5]"}.in(
                       language)));
    return out;
}

QImage progress()
{
    namespace w = r::progress;
    QImage out = bitmap(w::kBackground);
    const QImage bar = bitmap(w::kBarPicture), hover = bitmap(w::kHover);
    QPainter p(&out);
    p.drawImage(QRect(40, 150, 290 * 60 / 100, 22), bar, QRect(40, 150, 290 * 60 / 100, 22));
    copyLook(p, hover, w::kButtons[1].rect);
    captions(p, w::kCaptions, kChinese);
    return out;
}

QImage firmware(Language language)
{
    namespace w = r::firmware;
    QImage out = bitmap(w::kBackground);
    const QImage bar = bitmap(w::kBarPicture), hover = bitmap(w::kHover);
    QPainter p(&out);
    p.drawImage(QRect(40, 150, 290, 22), bar, QRect(40, 150, 290, 22));
    copyLook(p, hover, w::kButtons[2].rect);
    captions(p, w::kCaptions, language);
    p.setPen(QColor(255, 111, 0));
    p.drawText(toQRect(w::kVersionBox).adjusted(3, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("TR60 V1.05"));
    p.drawText(toQRect(w::kPathBox).adjusted(3, 0, 0, 0), Qt::AlignVCenter,
               QStringLiteral("/home/user/tr60.hex"));
    return out;
}

QImage keySettings(int page, Language language)
{
    namespace ks = r::keysettings;
    QImage out = bitmap(ks::background(page));
    const QImage hover = bitmap(ks::hover(page)), active = bitmap(ks::active(page));
    QPainter p(&out);
    caption(p, ks::kTitle, tr60::Bilingual{"按键设置面板", "Key Settings"}.in(language));
    const tr60::Bilingual tabs[7] = {{"单/组合键", "Uni/Combo"}, {"宏定义", "Macro"}, {"模拟击键", "Emulate"},
                                     {"多媒体", "Multimedia"},   {"鼠标", "Mouse"},   {"操控键", "Function"},
                                     {"电源键", "Power"}};
    for (int i = 0; i < 7; ++i)
        caption(p, ks::captionOf(ks::tab(i)), tabs[i].in(language));
    caption(p, ks::captionOf(ks::kCommon[8].rect), tr60::Bilingual{"清空配置", "Clear"}.in(language));
    caption(p, ks::captionOf(ks::kCommon[9].rect), tr60::Bilingual{"确定", "OK"}.in(language));
    caption(p, ks::captionOf(ks::kCommon[10].rect), tr60::Bilingual{"取消", "Cancel"}.in(language));
    if (page == 1) {
        namespace pg = ks::page1;
        copyLook(p, active, pg::kButtons[1].rect);
        copyLook(p, active, pg::kLibraryRows[1].rect);
        copyLook(p, hover, pg::kLibraryRows[3].rect);
        const char* labels[7] = {"Uniques", "Combo", "", "Record", "New", "Delete", "Record"};
        for (int i = 0; i < 7; ++i)
            caption(p, ks::captionOf(pg::kButtons[i].rect), labels[i]);
        caption(p, pg::kPrompt, "Press a key:");
        caption(p, pg::kLibraryHeader, "Combo List");
        caption(p, pg::kKeyHeader, "Record List");
        const char* rows[3] = {"New Combo 1", "Copy", "Paste"};
        for (int i = 0; i < 3; ++i) {
            p.setPen(QColor(255, 111, 0));
            p.drawText(toQRect(pg::kLibraryRows[i].rect).adjusted(8, 0, 0, 0), Qt::AlignVCenter, rows[i]);
        }
    } else if (page == 6) {
        copyLook(p, active, ks::page6::kTiles[5].rect);
        copyLook(p, hover, ks::page6::kTiles[9].rect);
    }
    return out;
}

QImage backlight()
{
    namespace w = r::backlight;
    QImage out = bitmap(w::kBackground);
    QPainter p(&out);
    for (int i = 0; i < r::kKeyCount; ++i) {
        const r::Rect k = r::kBacklightKeys[i];
        const QColor c = QColor::fromHsv((i * 9) % 360, 255, 255);
        p.fillRect(QRect(k.left - 2, k.top - 2, 2, k.height() + 4), c);
        p.fillRect(QRect(k.right, k.top - 2, 2, k.height() + 4), c);
        p.fillRect(QRect(k.left, k.top - 2, k.width(), 2), c);
        p.fillRect(QRect(k.left, k.bottom, k.width(), 2), c);
    }
    captions(p, w::kCaptions, kEnglish);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tr60res_preview OUTDIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dir.absolutePath());
    bool ok = mainWindow(kChinese).save(dir.filePath("main-zh.png")) &&
              mainWindow(kEnglish).save(dir.filePath("main-en.png")) &&
              progress().save(dir.filePath("progress.png")) &&
              firmware(kEnglish).save(dir.filePath("firmware.png")) &&
              keySettings(1, kEnglish).save(dir.filePath("keys-1.png")) &&
              keySettings(6, kChinese).save(dir.filePath("keys-6.png")) &&
              backlight().save(dir.filePath("backlight.png"));
    return ok ? 0 : 1;
}
