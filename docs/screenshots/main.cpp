// tr60_guide_screenshots OUTDIR — renders the program's windows offscreen,
// drawn by the program's own code from the image library, into
// OUTDIR/<window>-<language>.png for the user guide, so its pictures always
// show the windows as they are. Outside a window's outline the pictures are
// transparent, as on the desktop.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/ProgressDialog.h"
#include "app/Prompts.h"
#include "app/SkinResources.h"
#include "backlight/BkLightMultiSelectDialog.h"
#include "backlight/BkLightSettingsDialog.h"
#include "backlight/MultiKeyExchange.h"
#include "catalog/Layout.h"
#include "device/FirmwareTransfer.h"
#include "firmware/FirmwareUpdateDialog.h"
#include "keyeditor/KeyMapSettingsDialog.h"
#include "model/ConfigContext.h"
#include "model/DeviceJobs.h"
#include "platform/WindowHandle.h"
#include "resources/TR60RES.h"

namespace tr60 {
namespace {

constexpr const char* kLanguages[] = {kLanguageChinese, kLanguageEnglish};

// The window's picture with the pixels outside its mask made transparent.
QImage cutOut(SkinnedWindow& window)
{
    QImage shot = window.render().convertToFormat(QImage::Format_ARGB32);
    const QRegion shape = window.mask();
    if (shape.isEmpty())
        return shot;
    QImage outline(shot.size(), QImage::Format_ARGB32);
    outline.fill(Qt::transparent);
    QPainter painter(&outline);
    painter.setClipRegion(shape);
    painter.drawImage(0, 0, shot);
    painter.end();
    return outline;
}

bool save(const QImage& image, const QDir& dir, const QString& name, const char* language)
{
    const QString path = dir.absoluteFilePath(name + QLatin1Char('-') + QLatin1String(language) + ".png");
    if (image.save(path, "png"))
        return true;
    std::fprintf(stderr, "tr60_guide_screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

// The main window with F1 set to Play/Pause on the upper layer and the
// pointer over it, so the summary box shows what a key does.
QImage mainWindow(const SkinResources& resources, ConfigContext& config, Prompts& prompts, JobRunner& jobs)
{
    CTR51Dlg window(resources, config, prompts, jobs, QString());
    constexpr int kF1 = 2;
    config.modeAt(kF1, 0) = 5; // multimedia
    config.codeAt(kF1, 0) = 111;
    const Rect key = layoutOf(kF1)->rect;
    window.hitTestAt({(key.left + key.right) / 2, (key.top + key.bottom) / 2});
    return cutOut(window);
}

// The key settings window on F2, which plays a short recorded macro: the
// macro page with the macro library and the recorded steps.
QImage macroPage(const SkinResources& resources, ConfigContext& config, Prompts& prompts)
{
    ActionList macro(9);
    macro.IsAutoInterval = 0;
    for (const char* step : {"H Down", "<112 ms>", "H UP", "<86 ms>", "I Down", "<97 ms>", "I UP"})
        macro.pushItem(step);
    config.predefinedMacros.pushItem("hi", macro);
    constexpr int kF2 = 3;
    config.modeAt(kF2, 0) = 3; // macro
    config.listAt(kF2, 0) = macro;
    config.currentKey = kF2;
    config.currentLevel = 0;
    CTR51DialogKeyMapSettings dialog(resources, config, prompts);
    return cutOut(dialog);
}

// The key settings window on F1 (Play/Pause): the multimedia page.
QImage multimediaPage(const SkinResources& resources, ConfigContext& config, Prompts& prompts)
{
    constexpr int kF1 = 2;
    config.modeAt(kF1, 0) = 5; // multimedia
    config.codeAt(kF1, 0) = 111;
    config.currentKey = kF1;
    config.currentLevel = 0;
    CTR51DialogKeyMapSettings dialog(resources, config, prompts);
    return cutOut(dialog);
}

// Keys coloured by their column, as a user might set them.
void colourTheKeys(ConfigContext& config)
{
    for (int key = 1; key < kKeyRows; ++key) {
        const QColor hue = QColor::fromHsv((layoutOf(key)->rect.left * 3 / 5) % 360, 220, 255);
        config.colours[key] = {hue.red(), hue.green(), hue.blue()};
    }
}

// The backlight settings window with every key in its colour.
QImage backlightSettings(const DialogContext& context)
{
    colourTheKeys(context.config);
    CTR51DialogBkLightSettings dialog(context);
    return cutOut(dialog);
}

// The multi-key window with W, A, S and D selected.
QImage multiKey(const DialogContext& context)
{
    colourTheKeys(context.config);
    MultiKeyExchange exchange;
    exchange.prepare(context.config.colours);
    for (int key = 1; key < kKeyRows; ++key) {
        const std::string label = layoutOf(key)->label;
        if (label == "W" || label == "A" || label == "S" || label == "D")
            exchange.selected[static_cast<std::size_t>(key)] = true;
    }
    CTR51DialogBkLightMultiSelect dialog(context.resources, context.config.language, context.prompts,
                                         exchange);
    return cutOut(dialog);
}

// The firmware window during an update: the version read, a file chosen and
// the bar at 60 percent, as the keyboard's progress posts move it.
QImage firmwareUpdate(const DialogContext& context)
{
    CTR51DialogFirmwareUpdate dialog(context);
    dialog.versionBox()->setText(QStringLiteral("TR60 V1.0.5"));
    dialog.pathBox()->setText(QStringLiteral("/home/user/tr60.hex"));
    dialog.pathBox()->setCursorPosition(0);
    (void)postMessage(dialog.handle(), kMsgProgress, kFirmwareProgressEnd * 6 / 10, 0);
    QCoreApplication::sendPostedEvents();
    return cutOut(dialog);
}

} // namespace
} // namespace tr60

int main(int argc, char** argv)
{
    using namespace tr60;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tr60_guide_screenshots OUTDIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.absolutePath())) {
        std::fprintf(stderr, "tr60_guide_screenshots: cannot create %s\n", argv[1]);
        return 1;
    }
    // A build has no display; a private runtime folder keeps Qt quiet. Its
    // name is unique (made 0700): a fixed one in /tmp would be another
    // user's after their build, and Qt would refuse it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtime(QDir::temp().absoluteFilePath(QStringLiteral("tr60-guide-runtime-XXXXXX")));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication application(argc, argv);

    SkinResources resources([](int id, const unsigned char** data, std::size_t* size) {
        return TR60RES_bitmap(id, data, size) == 1;
    });
    ConfigContext config;
    config.setUpCatalogues();
    JobSlot slot;
    QtPrompts prompts;
    JobRunner jobs(resources, config, slot, prompts);
    for (const char* language : kLanguages) {
        config.language = language;
        config.reset();
        if (!save(mainWindow(resources, config, prompts, jobs), dir, QStringLiteral("main-window"), language))
            return 1;
        config.reset();
        if (!save(multimediaPage(resources, config, prompts), dir, QStringLiteral("key-settings"), language))
            return 1;
        config.reset();
        if (!save(macroPage(resources, config, prompts), dir, QStringLiteral("key-settings-macro"), language))
            return 1;
        const DialogContext context{resources, config, prompts, jobs};
        config.reset();
        if (!save(backlightSettings(context), dir, QStringLiteral("backlight"), language))
            return 1;
        if (!save(multiKey(context), dir, QStringLiteral("multi-key"), language))
            return 1;
        if (!save(firmwareUpdate(context), dir, QStringLiteral("firmware"), language))
            return 1;
    }
    return 0;
}
