#include "app/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QPainter>

#include <cstdio>

#include "app/UserGuide.h"
#include "catalog/Layout.h"
#include "device/ReportPort.h"
#include "model/ConfigContext.h"
#include "profile/Profile.h"
#include "resources/PictureLayout.h"
#include "resources/TR60RES.h"

namespace tr60 {
namespace {

namespace layout = res::mainwindow;

constexpr std::uint32_t kIndicatorOn = rgb(0, 255, 0);

static_assert(layout::kButtons.size() + kKeyCount + layout::kCaptions.size() == kMainElementCount);

} // namespace

CTR51Dlg::CTR51Dlg(const SkinResources& resources, ConfigContext& config, Prompts& prompts, JobRunner& jobs,
                   QString programFolder, QWidget* parent)
    : SkinnedWindow(resources, {layout::kBackground, layout::kHover, layout::kActive},
                    rgb(layout::kColourKey), kMainElementCount, config.language, parent),
      config_(config), prompts_(prompts), jobs_(jobs), programFolder_(std::move(programFolder)),
      trayAvailable_([] { return QSystemTrayIcon::isSystemTrayAvailable(); })
{
    setWindowTitle(QStringLiteral("TR60"));
    // Unpacked when the window system is handed it, not held; a screen of two
    // pixels per window pixel gets the icon drawn at twice the size.
    std::vector<int> iconIds{kProgramIconBitmap};
    if (devicePixelRatioF() > 1.0)
        iconIds.push_back(TR60RES_DOUBLE_SIZE_OFFSET + kProgramIconBitmap);
    if (const QIcon icon = resources.icon(iconIds); !icon.isNull())
        setWindowIcon(icon);
    if (!ok())
        return;
    fillElements();
    (void)qtTexts_.follow(config_.language); // without the catalogue Qt's dialogs stay English
    config_.currentLevel = 0;
    config_.reset();
    changes_.markKept(config_);
    // What the keyboard now holds counts as kept, whichever window wrote it
    // (the backlight dialog's "Program" too); colours and libraries edited
    // since a key write are still unkept.
    jobs_.onSucceeded([this](int job) {
        if (job == kJobWriteKeys || job == kJobReadAll)
            changes_.markKeysKept(config_);
        if (job == kJobWriteColours || job == kJobReadAll)
            changes_.markColoursKept(config_);
    });

    presenceRecheck_.setInterval(100);
    connect(&presenceRecheck_, &QTimer::timeout, this, &CTR51Dlg::checkDevicePresence);

    summary_ = new QPlainTextEdit(this);
    constexpr Rect box = layout::kSummaryBox;
    summary_->setGeometry(box.left, box.top, box.width(), box.height());
    summary_->setReadOnly(true);
    // Readable and selectable, but never a caret: the box only shows.
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setFocusPolicy(Qt::NoFocus);
    summary_->setFrameShape(QFrame::NoFrame);
    summary_->setContextMenuPolicy(Qt::NoContextMenu);
    styleChildControl(summary_);
    refreshView();
}

CTR51Dlg::~CTR51Dlg()
{
    jobs_.onSucceeded({});
    watcher_.reset();
    if (tray_)
        tray_->hide();
}

QSystemTrayIcon& CTR51Dlg::trayIcon()
{
    // Made when first needed: most runs never hide to the notification
    // area, and the icon with its menu would stay resident unused.
    if (!tray_) {
        tray_ = std::make_unique<QSystemTrayIcon>();
        trayMenu_ = std::make_unique<QMenu>();
        tray_->setIcon(windowIcon());
        tray_->setToolTip(QStringLiteral("TR60"));
        QAction* exitItem = trayMenu_->addAction(trayMenuText());
        connect(trayMenu_.get(), &QMenu::aboutToShow, this,
                [this, exitItem] { exitItem->setText(trayMenuText()); });
        connect(exitItem, &QAction::triggered, this, &CTR51Dlg::trayExit);
        tray_->setContextMenu(trayMenu_.get());
        connect(tray_.get(), &QSystemTrayIcon::activated, this, &CTR51Dlg::trayActivated);
    }
    return *tray_;
}

void CTR51Dlg::fillElements()
{
    auto& table = elements();
    std::size_t next = placeButtons(table, 0, layout::kButtons);
    for (const KeyLayout& key : keyLayouts()) {
        SkinElement element = pictureElement(elementIdOfKey(key.key), key.rect);
        element.keyNumber = key.key;
        table[next++] = element;
    }
    placeCaptions(table, next, layout::kCaptions);
    element(mainid::kUpperIndicator)->activeTextColour = kIndicatorOn;
    element(mainid::kLowerIndicator)->activeTextColour = kIndicatorOn;
}

QString keyboardMissingMessage(const std::string& reason, bool simulated, bool keyboardPresent,
                               std::string_view language)
{
    QString message = QString::fromLatin1(kKeyboardMissing);
    // A keyboard that is there but cannot be opened is nearly always a
    // missing udev rule: say so instead of claiming it is absent.
    if (!reason.empty() && (simulated || keyboardPresent)) {
        message += QLatin1Char('\n') + QString::fromStdString(reason);
        if (!simulated && reason.find("60-tr60.rules") == std::string::npos)
            message += text(texts::kInstallRuleHint, language);
        return message;
    }
    if (simulated)
        return message;
    // The language cannot be switched before the window is up: both halves.
    return message + QStringLiteral("\n\n") + QString::fromUtf8(texts::kKeyboardMissingSteps.zh) +
           QStringLiteral("\n\n") + QString::fromUtf8(texts::kKeyboardMissingSteps.en);
}

std::string keyboardMissingLine(const std::string& reason, bool simulated)
{
    std::string line = std::string("TR60: ") + kKeyboardMissing;
    if (!reason.empty())
        line += " " + reason;
    if (!simulated)
        line += " (plug it in; install packaging/60-tr60.rules into /etc/udev/rules.d if it is plugged in; "
                "--simulate tries the program without one)";
    return line + "\n";
}

int runMainWindow(QDialog& window)
{
    QEventLoop loop;
    QObject::connect(&window, &QDialog::finished, &loop, &QEventLoop::quit);
    window.show();
    loop.exec();
    return window.result();
}

bool CTR51Dlg::openDevice()
{
    if (config_.device.__createDev())
        return true;
    const bool simulated = config_.device.portOptions().simulatedStatePath.has_value();
    // stderr in English, as every command-line line; the box in the interface language.
    const DeviceResult& why = config_.device.lastError();
    std::fputs(keyboardMissingLine(renderResult(why, kLanguageEnglishTag), simulated).c_str(), stderr);
    const std::string reason = renderResult(why, config_.language);
    prompts_.message(this,
                     keyboardMissingMessage(reason, simulated, !simulated && config_.device.DetectDevice(),
                                            config_.language));
    return false;
}

void CTR51Dlg::watchDevices(DeviceWatcher::Source source)
{
    watcher_ = std::make_unique<DeviceWatcher>([this] { checkDevicePresence(); }, source);
}

void CTR51Dlg::checkDevicePresence()
{
    if (deviceGone_)
        return;
    // A modal window (a file dialog, a message box, a transfer) is open over
    // this one, its loop running inside one of this window's commands; a
    // running job meets the missing keyboard itself and says so. Ending now
    // would leave that window on screen: act once it has closed.
    const bool mustWait = QApplication::activeModalWidget() != nullptr || jobs_.slot().busy();
    if (mustWait && presenceRecheck_.isActive())
        return; // looked at again once it can be acted on
    const bool wasGone = presenceRecheck_.isActive();
    if (config_.device.DetectDevice()) {
        presenceRecheck_.stop(); // back before anything was done
        // The link opened before it went is dead for good (a pulled
        // keyboard's node is gone); no worker uses it now.
        if (!wasGone || reopenDevice())
            return;
    } else if (mustWait) {
        presenceRecheck_.start();
        return;
    }
    deviceGone_ = true;
    presenceRecheck_.stop();
    if (watcher_)
        watcher_->stop();
    offerRescueSave();
    prompts_.message(this, QStringLiteral("Keyboard is not connected"));
    reject();
}

bool CTR51Dlg::reopenDevice()
{
    return jobs_.openLinkAfresh();
}

void CTR51Dlg::offerRescueSave()
{
    // Until the user saves or declines: a failed save has said why, a
    // cancelled file dialog saved nothing.
    Bilingual question = texts::kUnpluggedSave;
    while (hasUnkeptChanges() && prompts_.ask(this, text(question))) {
        if (saveProfileCommand())
            return;
        question = texts::kUnpluggedSaveAgain;
    }
}

void CTR51Dlg::done(int result)
{
    // Every way out comes here: Enter, Escape, the exit button, the tray's
    // Exit and the window manager's close.
    if (ending_)
        return;
    ending_ = true;
    const bool confirmed = deviceGone_ || confirmEnd();
    ending_ = false;
    if (!confirmed)
        return;
    presenceRecheck_.stop();
    if (tray_)
        tray_->hide();
    SkinnedWindow::done(result);
}

bool CTR51Dlg::confirmEnd()
{
    if (!hasUnkeptChanges())
        return true;
    enum Answer { save, discard, stay };
    switch (
        prompts_.choose(this, text(texts::kUnsavedOnExit),
                        {text(texts::kSaveChoice), text(texts::kDiscardChoice), text(texts::kStayChoice)})) {
    case save:
        // A cancelled or failed save keeps the program running.
        return saveProfileCommand();
    case discard:
        return true;
    default:
        return false;
    }
}

QString CTR51Dlg::summaryFor(int key) const
{
    QString summary = text(texts::kTitle);
    if (layoutOf(key) == nullptr)
        return summary;
    auto layerLine = [&](int level) {
        const int mode = config_.modeAt(key, level);
        std::string name(config_.modeName(mode));
        if (name.empty())
            name = texts::kUnknownMode.in(config_.language) + std::to_string(mode);
        return QString::fromStdString(name) + QLatin1Char(' ') +
               QString::fromStdString(config_.describe(key, level));
    };
    summary += text(texts::kSummaryUpper) + layerLine(0) + QLatin1Char('\n');
    summary += text(texts::kSummaryLower) + layerLine(1) + QLatin1Char('\n');
    return summary;
}

void CTR51Dlg::refreshView()
{
    if (!ok())
        return; // without its pictures the window has nothing to show
    for (SkinElement& item : elements()) {
        if (item.keyNumber >= 1)
            item.active = config_.modeAt(item.keyNumber, config_.currentLevel) > 0;
    }
    const bool lower = element(mainid::kLayer)->active;
    element(mainid::kUpperIndicator)->active = !lower;
    element(mainid::kLowerIndicator)->active = lower;
    element(mainid::kLanguage)->active = config_.language == kLanguageEnglish;
    refreshSummary();
    repaintAll();
}

void CTR51Dlg::refreshSummary()
{
    if (summary_ == nullptr)
        return;
    const QString summary = waiting() ? text(texts::kWaitingForPrevious) : summaryFor(keyUnderPointer_);
    if (summary_->toPlainText() != summary)
        summary_->setPlainText(summary);
}

void CTR51Dlg::pointerMoved()
{
    int key = 0;
    for (const SkinElement& item : elements()) {
        if (item.keyNumber >= 1 && item.rectangle.contains(lastPointer().x(), lastPointer().y())) {
            key = item.keyNumber;
            break;
        }
    }
    if (key == keyUnderPointer_)
        return;
    keyUnderPointer_ = key;
    refreshSummary();
}

void CTR51Dlg::waitingChanged()
{
    refreshSummary();
}

void CTR51Dlg::paintAfterElements(QPainter& painter)
{
    // The picture carries no text of either language; the subtitle is drawn
    // here in the interface language.
    constexpr Rect r = layout::kSubtitle.rect;
    painter.setFont(resources().font(layout::kSubtitleFont));
    painter.setPen(toQColor(rgb(layout::kSubtitleColour)));
    drawTextLine(painter, QRect(r.left, r.top, r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 layout::kSubtitle.text.in(language()));
}

FileDialogSpec CTR51Dlg::profileDialog() const
{
    return {QString::fromLatin1(kProfileFilter), QString::fromLatin1(kProfileExtension)};
}

bool CTR51Dlg::saveProfileCommand()
{
    const std::optional<QString> path = prompts_.saveFileName(this, profileDialog());
    if (!path)
        return false;
    const ProfileResult saved = saveProfile(config_, QDir::toNativeSeparators(*path).toStdString());
    if (!saved) {
        prompts_.message(this, text(texts::kSaveFailed) +
                                   QString::fromStdString(renderResult(saved, config_.language)));
        return false;
    }
    changes_.markKept(config_);
    return true;
}

void CTR51Dlg::openProfileCommand()
{
    const std::optional<QString> path = prompts_.openFileName(this, profileDialog());
    if (!path)
        return;
    const ProfileResult loaded = loadProfile(config_, QDir::toNativeSeparators(*path).toStdString());
    if (loaded)
        changes_.markKept(config_);
    else
        prompts_.message(this, text(texts::kOpenFailed) +
                                   QString::fromStdString(renderResult(loaded, config_.language)));
}

void CTR51Dlg::hideToNotificationArea()
{
    // Without a notification area the icon could never bring the window
    // back: minimise instead.
    if (!trayAvailable_()) {
        showMinimized();
        return;
    }
    trayIcon().show();
    hide();
}

void CTR51Dlg::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick) {
        showNormal();
        trayIcon().hide();
    }
}

QString CTR51Dlg::trayMenuText() const
{
    return text(texts::kTrayExit);
}

void CTR51Dlg::trayExit()
{
    reject();
}

void CTR51Dlg::elementClicked(int identifier)
{
    using namespace mainid;
    switch (identifier) {
    case kLanguage:
        config_.language = config_.language == kLanguageEnglish ? kLanguageChinese : kLanguageEnglish;
        (void)qtTexts_.follow(config_.language); // without the catalogue Qt's dialogs stay English
        refreshView();
        break;
    case kHelp:
        openHelp(prompts_, this, programFolder_, config_.language);
        break;
    case kHide:
        hideToNotificationArea();
        break;
    case kExit:
        reject();
        break;
    case kSave:
        whenIdle([this] { (void)saveProfileCommand(); });
        break;
    case kOpen:
        whenIdle([this] { openProfileCommand(); });
        break;
    case kClear:
        whenIdle([this] { config_.reset(); });
        break;
    case kWriteKeys:
        (void)jobs_.run(kJobWriteKeys, this); // what it kept is counted by the listener
        break;
    case kLightSet:
        whenIdle([this] { openDialog(backlightDialog); });
        break;
    case kReadAll:
        (void)jobs_.run(kJobReadAll, this);
        refreshView();
        break;
    case kUpdate:
        whenIdle([this] { openDialog(firmwareDialog); });
        break;
    case kLayer:
        config_.currentLevel = 1 - config_.currentLevel;
        element(kLayer)->active = !element(kLayer)->active;
        refreshView();
        break;
    default:
        if (const int key = keyOfElementId(identifier); key != 0) {
            whenIdle([this, key] {
                config_.currentKey = key;
                openDialog(keySettingsDialog);
            });
        }
        break;
    }
}

void CTR51Dlg::whenIdle(std::function<void()> command)
{
    jobs_.whenIdle(*this, [this, command = std::move(command)] {
        command();
        refreshView();
    });
}

void CTR51Dlg::openDialog(const std::function<void(QWidget*)>& opener)
{
    if (opener)
        opener(this);
}

} // namespace tr60
