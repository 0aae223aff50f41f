#include "app/TextFont.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

// The cut, made by resources/textfont/cut_text_font.py at build time.
asm(".section .rodata.tr60textfont,\"a\",@progbits\n"
    ".balign 16\n"
    ".globl tr60_text_font\n.hidden tr60_text_font\ntr60_text_font:\n"
    ".incbin \"" TR60_TEXT_FONT_FILE "\"\n"
    ".globl tr60_text_font_end\n.hidden tr60_text_font_end\ntr60_text_font_end:\n"
    ".previous\n");

extern "C" const char tr60_text_font[];
extern "C" const char tr60_text_font_end[];

namespace tr60 {

QByteArray textFontData()
{
    // Not copied: Qt and FreeType read the glyphs where they lie, so only
    // the pages drawn from become resident.
    return QByteArray::fromRawData(tr60_text_font,
                                   static_cast<qsizetype>(tr60_text_font_end - tr60_text_font));
}

QString textFontFamily()
{
    return QStringLiteral("TR60 Text");
}

QString textFontSourceFamily()
{
    return QStringLiteral(TR60_TEXT_FONT_SOURCE_FAMILY);
}

bool useProgramTextFont(std::string& reason)
{
    // Wherever a pattern names the source (the desktop's sans-serif family
    // for Chinese, a fallback, a window asking for it), the cut comes just
    // before it: what the cut lacks is found in the source next.
    const std::string rule = "<?xml version=\"1.0\"?><fontconfig><match target=\"pattern\">"
                             "<test name=\"family\"><string>" TR60_TEXT_FONT_SOURCE_FAMILY "</string></test>"
                             "<edit name=\"family\" mode=\"prepend\" binding=\"same\"><string>" +
                             textFontFamily().toStdString() + "</string></edit></match></fontconfig>";
    if (FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(rule.c_str()),
                                       FcTrue) != FcTrue) {
        reason = "fontconfig does not take the rule that puts the program's text font first";
        return false;
    }
    // After the rule: registering drops what Qt has cached of fonts and
    // fallbacks, so even texts laid out before this call follow the rule.
    // Without the cut the rule names no font and does nothing.
    const int id = QFontDatabase::addApplicationFontFromData(textFontData());
    if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(textFontFamily())) {
        reason = "Qt does not take the program's text font";
        return false;
    }
    return true;
}

} // namespace tr60
