// tr60res_generator OUTDIR — draws every bitmap of libTR60RES and writes
// OUTDIR/bitmap_<id>.pix for each (a packed picture, resources/PackedPicture.h)
// with OUTDIR/bitmap_<id>.png beside it to look at, plus
// OUTDIR/EmbeddedBitmaps.cpp, which pulls the packed pictures into the
// library with .incbin.
// tr60res_generator --icons OUTDIR — draws the program icon for the desktop's
// icon theme: OUTDIR/<n>x<n>/apps/tr60.png for every size it looks for.
//
// The pictures (sizes in pixels; key = colour-key outside the outline;
// places from resources/PictureLayout.h):
//
// | Id      | Size      | Key           | Use                                                        |
// |---------|-----------|---------------|------------------------------------------------------------|
// | 1       | 256 x 256 | alpha         | program icon: window and notification-area icon            |
// | 101     | 1040 x 680| RGB(0,0,255)  | main window background: body, keyboard, command row        |
// | 102     | 1040 x 680| RGB(0,0,255)  | main window, every element in its hover look (lit edge)    |
// | 103     | 1040 x 680| RGB(0,0,255)  | main window, every element active (accent cap, lamps lit)  |
// | 107-109 | 800 x 560 | RGB(255,0,0)  | key settings page 1 (single key / combination): bg, hover, active |
// | 110-112 | 800 x 560 | RGB(255,0,0)  | key settings page 2 (macros)                               |
// | 113-115 | 800 x 560 | RGB(255,0,0)  | key settings page 3 (emulations)                           |
// | 116-118 | 800 x 560 | RGB(255,0,0)  | key settings page 4 (multimedia tiles, names painted)      |
// | 119-121 | 800 x 560 | RGB(255,0,0)  | key settings page 5 (mouse tiles)                          |
// | 122-124 | 800 x 560 | RGB(255,0,0)  | key settings page 6 (keyboard and backlight functions)     |
// | 125-127 | 800 x 560 | RGB(255,0,0)  | key settings page 7 (power tiles)                          |
// | 128     | 370 x 250 | RGB(255,0,0)  | firmware dialog background, empty bar groove               |
// | 129     | 370 x 250 | RGB(255,0,0)  | firmware dialog hover look (also holds the full bar)       |
// | 130     | 370 x 250 | RGB(255,0,0)  | firmware dialog active look and the full bar at (40,150)   |
// | 131     | 870 x 480 | RGB(1,3,254)  | backlight dialog background with the 84 labelled keys      |
// | 132-137 | 16 x 16   | none          | loaded, never drawn: neutral placeholders                  |
// | 138     | 144 x 48  | none          | scroll-bar skin, 9 x 3 cells of 16 x 16                    |
// | 139     | 370 x 250 | RGB(255,0,0)  | progress dialog background, empty bar groove               |
// | 140     | 370 x 250 | RGB(255,0,0)  | progress dialog hover look (also holds the full bar)       |
// | 141     | 370 x 250 | RGB(255,0,0)  | progress dialog active look and the full bar at (40,150)   |
// | 142     | 870 x 430 | RGB(255,0,0)  | multi-key dialog background with the 84 labelled keys      |
// | 143     | 870 x 430 | RGB(255,0,0)  | multi-key dialog, every key selected (accent caps)         |
// | 144     | 16 x 16   | none          | loaded, never drawn: neutral placeholder                   |
//
// | 1000+id | 2 x size  | as id         | every picture above drawn at twice the size                |
//
// No picture has an alpha channel except the icon: the windows cut their
// outline by colour key.
#include "resources/PackedPicture.h"
#include "resources/TR60RES.h"
#include "resources/generator/Paint.h"
#include "resources/generator/Pictures.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using tr60::gen::Picture;
using tr60::gen::Pictures;

Pictures allPictures()
{
    Pictures all;
    for (Pictures part :
         {tr60::gen::smallPictures(), tr60::gen::mainWindowPictures(), tr60::gen::keySettingsPictures(),
          tr60::gen::firmwarePictures(), tr60::gen::backlightPictures(), tr60::gen::progressPictures()}) {
        for (Picture& picture : part)
            all.push_back(std::move(picture));
    }
    std::sort(all.begin(), all.end(), [](const Picture& a, const Picture& b) { return a.id < b.id; });
    return all;
}

bool writePng(const QString& path, const QImage& image)
{
    QImageWriter writer(path, "png");
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "tr60res_generator: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

bool writePacked(const QString& path, const QImage& image)
{
    const QByteArray packed = tr60::res::packPicture(image);
    QSaveFile file(path);
    if (!packed.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(packed) == packed.size() &&
        file.commit())
        return true;
    std::fprintf(stderr, "tr60res_generator: cannot write %s: %s\n", qPrintable(path),
                 packed.isEmpty() ? "the picture does not pack" : qPrintable(file.errorString()));
    return false;
}

// The assembler reads the file name inside a string literal inside a C++
// string literal, so quotes and backslashes are escaped twice.
QByteArray asmString(const QString& path)
{
    QByteArray out;
    for (char c : path.toUtf8()) {
        if (c == '"' || c == '\\')
            out += "\\\\\\";
        out += c;
    }
    return out;
}

QByteArray embeddingSource(const Pictures& pictures, const QDir& dir)
{
    QByteArray asmText, table, ids;
    for (const Picture& pic : pictures) {
        const QByteArray name = "tr60res_pix_" + QByteArray::number(pic.id);
        const QString file = dir.absoluteFilePath(QStringLiteral("bitmap_%1.pix").arg(pic.id));
        asmText += "    \".balign 16\\n\"\n";
        asmText += "    \".globl " + name + "\\n.hidden " + name + "\\n" + name + ":\\n\"\n";
        asmText += "    \".incbin \\\"" + asmString(file) + "\\\"\\n\"\n";
        asmText += "    \".globl " + name + "_end\\n.hidden " + name + "_end\\n" + name + "_end:\\n\"\n";
        table += "    {" + QByteArray::number(pic.id) + ", " + name + ", " + name + "_end},\n";
        ids += QByteArray::number(pic.id) + ", ";
    }
    QByteArray externs;
    for (const Picture& pic : pictures) {
        const QByteArray name = "tr60res_pix_" + QByteArray::number(pic.id);
        externs += "extern const unsigned char " + name + "[], " + name + "_end[];\n";
    }
    return "// Written by tr60res_generator: the packed pictures of this folder, embedded.\n"
           "#include \"resources/EmbeddedBitmaps.h\"\n\n"
           "asm(\".section .rodata.tr60res,\\\"a\\\",@progbits\\n\"\n" +
           asmText +
           "    \".previous\\n\");\n\n"
           "extern \"C\" {\n" +
           externs +
           "}\n\n"
           "namespace tr60::res {\n"
           "const EmbeddedBitmap kEmbeddedBitmaps[] = {\n" +
           table +
           "};\n"
           "const int kEmbeddedIds[] = {" +
           ids +
           "};\n"
           "const std::size_t kEmbeddedBitmapCount = " +
           QByteArray::number(static_cast<qsizetype>(pictures.size())) +
           ";\n"
           "}  // namespace tr60::res\n";
}

constexpr int kIconThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

int writeIconTheme(const QDir& dir)
{
    for (int size : kIconThemeSizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!dir.mkpath(folder) || !writePng(dir.absoluteFilePath(folder + QStringLiteral("/tr60.png")),
                                             tr60::gen::programIcon(size)))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool icons = argc == 3 && std::strcmp(argv[1], "--icons") == 0;
    if (argc != 2 && !icons) {
        std::fprintf(stderr, "usage: tr60res_generator [--icons] OUTDIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[argc - 1]));
    if (!QDir().mkpath(dir.absolutePath())) {
        std::fprintf(stderr, "tr60res_generator: cannot create %s\n", argv[argc - 1]);
        return 1;
    }
    // Drawing text needs a GUI application; the build has no display. A
    // private runtime folder keeps Qt from warning where none is set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = dir.absoluteFilePath(QStringLiteral("runtime"));
        if (QDir().mkpath(runtime)) {
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        }
    }
    QGuiApplication app(argc, argv);
    if (icons)
        return writeIconTheme(dir);
    if (!QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei"))) {
        // The key settings pages carry Chinese function names; without a CJK
        // font they would be drawn as empty boxes.
        std::fprintf(stderr, "tr60res_generator: warning: font \"WenQuanYi Micro Hei\" is missing "
                             "(Debian package fonts-wqy-microhei); Chinese names will not render\n");
    }
    Pictures pictures = allPictures();
    // Every picture once more at twice the size, for screens with a device
    // pixel ratio of 2, as bitmap TR60RES_DOUBLE_SIZE_OFFSET + id.
    tr60::gen::setPictureScale(2);
    for (Picture& sharp : allPictures()) {
        // A picture drawn without the scale would be the small one enlarged.
        if (sharp.image.devicePixelRatio() != 2) {
            std::fprintf(stderr, "tr60res_generator: bitmap %d is not drawn at twice the size\n", sharp.id);
            return 1;
        }
        pictures.push_back({TR60RES_DOUBLE_SIZE_OFFSET + sharp.id, std::move(sharp.image)});
    }
    tr60::gen::setPictureScale(1);
    std::sort(pictures.begin(), pictures.end(),
              [](const Picture& a, const Picture& b) { return a.id < b.id; });
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        if (pictures[i].id == pictures[i - 1].id) {
            std::fprintf(stderr, "tr60res_generator: bitmap %d drawn twice\n", pictures[i].id);
            return 1;
        }
    }
    for (const Picture& pic : pictures) {
        if (!writePacked(dir.absoluteFilePath(QStringLiteral("bitmap_%1.pix").arg(pic.id)), pic.image) ||
            !writePng(dir.absoluteFilePath(QStringLiteral("bitmap_%1.png").arg(pic.id)), pic.image))
            return 1;
    }
    QSaveFile source(dir.absoluteFilePath(QStringLiteral("EmbeddedBitmaps.cpp")));
    if (!source.open(QIODevice::WriteOnly) || source.write(embeddingSource(pictures, dir)) < 0 ||
        !source.commit()) {
        std::fprintf(stderr, "tr60res_generator: cannot write %s: %s\n", qPrintable(source.fileName()),
                     qPrintable(source.errorString()));
        return 1;
    }
    return 0;
}
