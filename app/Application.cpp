#include "app/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/FontConfigWarmUp.h"
#include "app/MainWindow.h"
#include "app/ProgramOptions.h"
#include "app/Prompts.h"
#include "app/SkinResources.h"
#include "app/StartupTrace.h"
#include "app/TerminationSignals.h"
#include "app/TextFont.h"
#include "model/ConfigContext.h"
#include "platform/Concurrency.h"
#include "resources/TR60RES.h"

namespace tr60 {
namespace {

// Once the main window has painted, the start's passing blocks (unpacked
// pictures handed on, the icon's conversions, the font set-up) are given
// back to the system instead of staying resident as free heap.
class TrimAfterFirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this); // once is all
#ifdef __GLIBC__
            QTimer::singleShot(0, this, [] { (void)malloc_trim(0); });
#endif
        }
        return QObject::eventFilter(watched, event);
    }
};

int startFailed(Prompts& prompts, const std::string& reason)
{
    std::fprintf(stderr, "TR60: %s\n", reason.c_str());
    prompts.message(nullptr, QString::fromStdString(reason));
    return 1;
}

// Output that never arrived (a full disk, a pipe whose reader went away:
// TR60 --help | head -c1) is no success, said on one line instead of a
// death by SIGPIPE; nothing but this text is written before the end.
int printed(const std::string& text)
{
    std::signal(SIGPIPE, SIG_IGN);
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "TR60: writing the output failed; check where it goes\n");
        return 1;
    }
    return 0;
}

} // namespace

int runProgram(int argc, char** argv, const DialogOpeners& openers)
{
    const auto start = std::chrono::steady_clock::now();
    // Help, the version and a wrong word need no display: they are answered
    // before Qt looks for one (it aborts where there is none).
    ProgramOptions options;
    if (std::string reason; !parseProgramOptions(programArguments(argc, argv), options, reason)) {
        std::fprintf(stderr, "TR60: %s\n%s", reason.c_str(), programUsage().c_str());
        return 2;
    }
    if (options.help)
        return printed(programUsage());
    if (options.version)
        return printed(programVersion() + "\n");
    FontConfigWarmUp fonts;
    const QString programFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    ResourceLibrary library;
    std::string libraryFailure;
    const bool libraryLoaded = library.load(programFolder, libraryFailure);

    QApplication application(argc, argv);
    // The main window's background is unpacked beside the rest of the start
    // (its looks are unpacked as their elements are drawn); on a screen of
    // two pixels per window pixel its sharp twin instead.
    std::vector<int> firstIds{101};
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen != nullptr && screen->devicePixelRatio() > 1)
        firstIds = {TR60RES_DOUBLE_SIZE_OFFSET + 101};
    std::future<std::map<int, QImage>> firstPictures;
    if (libraryLoaded)
        firstPictures =
            startBeside([source = library.source(), firstIds] { return decodeInParallel(source, firstIds); });
    QApplication::setApplicationName(QStringLiteral("TR60"));
    // The desktop entry's name: Wayland compositors find the icon and the
    // menu entry of the window through it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tr60.TR60"));
    // Hiding to the notification area leaves no window shown; that is no
    // reason to end.
    QApplication::setQuitOnLastWindowClosed(false);

    QtPrompts prompts;
    if (!libraryLoaded)
        return startFailed(prompts, libraryFailure);
    SkinResources resources(library.source());
    resources.adopt(firstPictures.get());

    ConfigContext& context = config();
    context.device.setPortOptions(options.ports); // before the device opens
    setUpCatalogues();

    // The program's one device worker. A worker left running by Cancel still
    // uses the configuration, so the run waits for it before it ends.
    JobSlot deviceJobs;
    fonts.wait(); // the main window lays out its first text
    if (std::string reason; !useProgramTextFont(reason))
        std::fprintf(stderr, "TR60: %s; texts are drawn in the system's fonts\n", reason.c_str());
    JobRunner jobs(resources, context, deviceJobs, prompts);
    CTR51Dlg window(resources, context, prompts, jobs, programFolder);
    if (!window.ok())
        return startFailed(prompts, "cannot show the main window: " + window.failure());
    const DialogContext dialogs{resources, context, prompts, jobs};
    const auto wire = [&dialogs](const DialogOpener& opener) -> std::function<void(QWidget*)> {
        if (!opener)
            return {};
        return [&dialogs, opener](QWidget* parent) { opener(dialogs, parent); };
    };
    window.keySettingsDialog = wire(openers.keySettings);
    window.backlightDialog = wire(openers.backlight);
    window.firmwareDialog = wire(openers.firmware);
    if (!window.openDevice())
        return 1;
    window.watchDevices(options.ports.simulatedStatePath ? DeviceWatcher::Source::polling
                                                         : DeviceWatcher::Source::automatic);

    StartupTrace trace(start, "TR60");
    trace.watch(&window);
    TrimAfterFirstPaint trim;
    window.installEventFilter(&trim);
    // Every event loop returns, the innermost first, and the program ends as
    // after exit (unsaved changes are not asked about: the session is ending).
    const TerminationSignals endOnSignal([] { QCoreApplication::exit(0); });
    runMainWindow(window);
    // A worker left running by Cancel still uses the configuration.
    deviceJobs.waitIdle();
    return 0;
}

} // namespace tr60
