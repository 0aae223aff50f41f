#include "app/ProgressDialog.h"

#include <QPainter>

#include <algorithm>

#include "model/ConfigContext.h"

namespace tr60 {
namespace {

namespace layout = res::progress;

constexpr int kClose = 89;
constexpr int kCancel = 93;

// Where the Cancel button's caption lies.
constexpr Rect cancelCaption()
{
    for (const res::Caption& caption : layout::kCaptions) {
        if (caption.id == kCancel)
            return caption.rect;
    }
    return {};
}

} // namespace

CTR51DialogProgress::CTR51DialogProgress(const SkinResources& resources, ConfigContext& config, JobSlot& slot,
                                         int job, ProgressSettings settings, QWidget* parent)
    : SkinnedWindow(resources, {layout::kBackground, layout::kHover, layout::kActive},
                    rgb(layout::kColourKey), kProgressElementCount, config.language, parent),
      config_(config), slot_(slot), job_(job), settings_(std::move(settings))
{
    if (!ok())
        return;
    bar_ = resources.bitmap(layout::kBarPicture);
    fillElements();
    retry_.setInterval(static_cast<int>(settings_.retryInterval.count()));
    connect(&retry_, &QTimer::timeout, this, &CTR51DialogProgress::tryStartJob);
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
    waitingSince_ = std::chrono::steady_clock::now();
    tryStartJob();
}

void CTR51DialogProgress::tryStartJob()
{
    if (ending_ != Ending::running)
        return;
    if (slot_.startDeviceJob(job_, config_, handle(), settings_.timing)) {
        retry_.stop();
        return;
    }
    // An earlier worker still has the keyboard: wait for it, within limits.
    if (std::chrono::steady_clock::now() - waitingSince_ >= settings_.waitForPrevious) {
        retry_.stop();
        finish(Ending::refused, JobSlot::kBusyReason, QDialog::Rejected);
        return;
    }
    if (!retry_.isActive())
        retry_.start();
}

void CTR51DialogProgress::finish(Ending ending, std::string reason, int result)
{
    if (ending_ != Ending::running)
        return;
    ending_ = ending;
    reason_ = std::move(reason);
    retry_.stop();
    done(result);
}

void CTR51DialogProgress::done(int result)
{
    if (ending_ == Ending::running) {
        ending_ = Ending::cancelled;
        percent_ = 0;
        retry_.stop();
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
            std::string reason =
                outcome && !outcome->reason.empty() ? outcome->reason : "the transfer failed";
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
    : resources_(resources), config_(config), slot_(slot), prompts_(prompts), settings_(std::move(settings))
{
}

bool JobRunner::run(int job, QWidget* parent)
{
    CTR51DialogProgress dialog(resources_, config_, slot_, job, settings_, parent);
    if (!dialog.ok()) {
        prompts_.message(parent, QString::fromStdString(dialog.failure()));
        return false;
    }
    dialog.exec();
    switch (dialog.ending()) {
    case CTR51DialogProgress::Ending::succeeded:
        prompts_.message(parent, QStringLiteral("OK!"));
        return true;
    case CTR51DialogProgress::Ending::failed:
        prompts_.message(parent,
                         dialog.text(texts::kTransferFailed) + QString::fromStdString(dialog.reason()));
        return false;
    case CTR51DialogProgress::Ending::refused:
        prompts_.message(parent, dialog.text(texts::kPreviousTransferRunning));
        return false;
    default:
        return false;
    }
}

bool JobRunner::waitUntilIdle(QWidget* parent)
{
    if (slot_.waitIdleFor(settings_.waitForPrevious))
        return true;
    prompts_.message(parent, text(texts::kPreviousTransferRunning, config_.language));
    return false;
}

} // namespace tr60
