#include "app/ProgressDialog.h"

#include <QPainter>

#include <algorithm>

#include "device/DeviceResult.h"
#include "model/ConfigContext.h"

namespace tr60 {
namespace {

namespace layout = res::progress;

constexpr int kClose = 89;
constexpr int kCancel = 93;
constexpr int kMessage = 187;

constexpr const res::Caption& captionOf(int id)
{
    for (const res::Caption& caption : layout::kCaptions) {
        if (caption.id == id)
            return caption;
    }
    return layout::kCaptions.front();
}
// Where the Cancel button's caption lies.
constexpr Rect cancelCaption()
{
    return captionOf(kCancel).rect;
}
constexpr Bilingual messageCaption()
{
    return captionOf(kMessage).text;
}

} // namespace

CTR51DialogProgress::CTR51DialogProgress(const SkinResources& resources, ConfigContext& config, JobSlot& slot,
                                         int job, ProgressSettings settings, QWidget* parent)
    : SkinnedWindow(resources, {layout::kBackground, layout::kHover, layout::kActive},
                    rgb(layout::kColourKey), kProgressElementCount, config.language, parent),
      config_(config), slot_(slot), job_(job), settings_(std::move(settings)),
      wait_(slot, settings_.waitLimits())
{
    if (!ok())
        return;
    bar_ = resources.bitmap(layout::kBarPicture);
    fillElements();
}

void CTR51DialogProgress::fillElements()
{
    placeCaptions(elements(), placeButtons(elements(), 0, layout::kButtons), layout::kCaptions);
}

void CTR51DialogProgress::showEvent(QShowEvent* event)
{
    SkinnedWindow::showEvent(event);
    if (started_)
        return;
    started_ = true;
    config_.progressWindow = handle();
    percent_ = 1;
    if (!isDeviceJob(job_)) {
        // Not a job this dialog knows: closed at once as cancelled.
        QTimer::singleShot(0, this, [this] { finish(Ending::cancelled, {}, QDialog::Rejected); });
        return;
    }
    // An earlier worker may still have the keyboard: wait for it.
    (void)wait_.start(
        *this, [this] { startJob(); },
        [this] { finish(Ending::refused, ModelResult::failure(ModelCode::busy), QDialog::Rejected); });
}

void CTR51DialogProgress::startJob()
{
    if (ending_ != Ending::running)
        return;
    // Only this thread starts jobs, and the slot was free a moment ago.
    if (!slot_.startDeviceJob(job_, config_, handle(), settings_.timing))
        finish(Ending::refused, ModelResult::failure(ModelCode::busy), QDialog::Rejected);
}

void CTR51DialogProgress::waitingChanged()
{
    SkinElement* message = element(kMessage);
    if (message == nullptr)
        return;
    message->label = waiting() ? texts::kWaitingForPrevious : messageCaption();
    update();
}

void CTR51DialogProgress::finish(Ending ending, ModelResult reason, int result)
{
    if (ending_ != Ending::running)
        return;
    ending_ = ending;
    reason_ = std::move(reason);
    wait_.cancel();
    done(result);
}

void CTR51DialogProgress::done(int result)
{
    if (ending_ == Ending::running) {
        ending_ = Ending::cancelled;
        percent_ = 0;
        wait_.cancel();
        result = QDialog::Rejected;
    }
    SkinnedWindow::done(result);
}

void CTR51DialogProgress::elementClicked(int identifier)
{
    if (identifier == kClose || identifier == kCancel) {
        percent_ = 0;
        finish(Ending::cancelled, {}, QDialog::Rejected);
    }
}

void CTR51DialogProgress::messagePosted(const PostedMessage& message)
{
    if (message.message == kMsgProgress) {
        const auto value = std::min<std::uintptr_t>(message.wParam, kProgressScale);
        percent_ = std::min(100, static_cast<int>(value) * 100 / kProgressScale);
        update(QRect(layout::kBar.left, layout::kBar.top, layout::kBar.width(), layout::kBar.height()));
    } else if (message.message == kMsgJobDone && ending_ == Ending::running) {
        if (message.wParam == kJobSucceeded) {
            // A read job's worker only read; its results go into the
            // configuration here, on this thread, before the dialog closes,
            // so that the window behind it paints them. A cancelled dialog
            // never gets here and its read is dropped.
            if (std::optional<JobOutcome> outcome = slot_.takeLastOutcome())
                applyReadBack(config_, *outcome);
            finish(Ending::succeeded, {}, QDialog::Accepted);
        } else {
            // The slot records the outcome before the end is posted.
            const std::optional<JobOutcome> outcome = slot_.lastOutcome();
            ModelResult reason =
                outcome && !outcome->ok() ? outcome->result : ModelResult::failure(ModelCode::noOutcome);
            finish(Ending::failed, std::move(reason), QDialog::Rejected);
        }
    }
}

void CTR51DialogProgress::paintOver(QPainter& painter, const SkinElement& element)
{
    if (element.identifier == kCancel)
        drawLabel(painter, element, cancelCaption());
}

void CTR51DialogProgress::paintAfterElements(QPainter& painter)
{
    const Rect bar{layout::kBar.left, layout::kBar.top, layout::kBar.left + barWidth(), layout::kBar.bottom};
    copyFrom(painter, bar_, bar);
}

JobRunner::JobRunner(const SkinResources& resources, ConfigContext& config, JobSlot& slot, Prompts& prompts,
                     ProgressSettings settings)
    : resources_(resources), config_(config), slot_(slot), prompts_(prompts), settings_(std::move(settings)),
      wait_(slot, settings_.waitLimits())
{
}

void JobRunner::renewFailedLink()
{
    CTR51HWI& device = config_.device;
    if (slot_.busy() || (device.isOpen() && !concernsTheLink(device.lastError().code())))
        return;
    (void)openLinkAfresh(); // a failure stays in lastError, for the exchange to meet
}

bool JobRunner::openLinkAfresh()
{
    (void)config_.device.__closeDev();
    return config_.device.__createDev();
}

bool JobRunner::run(int job, QWidget* parent)
{
    renewFailedLink();
    CTR51DialogProgress dialog(resources_, config_, slot_, job, settings_, parent);
    if (!dialog.ok()) {
        prompts_.message(parent, QString::fromStdString(dialog.failure()));
        return false;
    }
    dialog.exec();
    switch (dialog.ending()) {
    case CTR51DialogProgress::Ending::succeeded:
        if (succeeded_)
            succeeded_(job);
        prompts_.message(parent, QStringLiteral("OK!"));
        return true;
    case CTR51DialogProgress::Ending::failed:
        // The reason in the interface language, as every front end renders it.
        prompts_.message(parent, dialog.text(texts::kTransferFailed) +
                                     QString::fromStdString(renderResult(dialog.reason(), config_.language)));
        return false;
    case CTR51DialogProgress::Ending::refused:
        prompts_.message(parent, dialog.text(texts::kPreviousTransferRunning));
        return false;
    default:
        return false;
    }
}

void JobRunner::whenIdle(SkinnedWindow& window, std::function<void()> command)
{
    wait_.limits() = settings_.waitLimits();
    QPointer<SkinnedWindow> shown(&window);
    (void)wait_.start(window, std::move(command), [this, shown] {
        prompts_.message(shown, text(texts::kPreviousTransferRunning, config_.language));
    });
}

} // namespace tr60
