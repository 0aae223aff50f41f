#include "backlight/BkLightSettingsDialog.h"

#include <QLineEdit>

#include "app/ProgressDialog.h"
#include "app/Prompts.h"
#include "backlight/BacklightKeys.h"
#include "backlight/BkLightMultiSelectDialog.h"
#include "backlight/MultiKeyExchange.h"
#include "model/ConfigContext.h"
#include "model/DeviceJobs.h"
#include "resources/PictureLayout.h"

namespace tr60 {
namespace {

namespace layout = res::backlight;

constexpr std::size_t kFirstKeySlot = layout::kButtons.size() + layout::kCaptions.size();
static_assert(kFirstKeySlot + kKeyCount == kBacklightElementCount);

} // namespace

CTR51DialogBkLightSettings::CTR51DialogBkLightSettings(const DialogContext& context, QWidget* parent)
    : SkinnedWindow(context.resources, {layout::kBackground, 0, 0}, rgb(layout::kColourKey),
                    kBacklightElementCount, context.config.language, parent),
      context_(context), working_(context.config.colours)
{
    // No hover look: the pointer moving over keys repaints nothing.
    setHoverRepaints(false);
    if (!ok())
        return;
    fillElements();
    // The window's one edit box: given font 13, hidden, never used.
    auto* unused = new QLineEdit(this);
    styleChildControl(unused);
    unused->hide();
}

void CTR51DialogBkLightSettings::fillElements()
{
    fillBacklightElements(elements(), layout::kButtons, layout::kCaptions);
}

void CTR51DialogBkLightSettings::paintUnder(QPainter& painter, const SkinElement& element)
{
    if (element.keyNumber > 0)
        paintKeyFrame(painter, element.rectangle, toQColor(working_[element.keyNumber]));
}

void CTR51DialogBkLightSettings::refresh()
{
    ++repaints_;
    repaintAll();
}

void CTR51DialogBkLightSettings::elementClicked(int identifier)
{
    using namespace backlightid;
    switch (identifier) {
    case kClose:
    case kCancel:
        reject();
        break;
    case kDefault:
        working_.setDefault();
        refresh();
        break;
    case kSetAll:
        setAll();
        break;
    case kMultiKey:
        multiKey();
        break;
    case kOk:
        context_.config.colours = working_;
        accept();
        break;
    case kProgram:
        program();
        break;
    default:
        if (const int key = keyOfElementId(identifier); key != 0)
            pickKeyColour(key);
        break;
    }
}

void CTR51DialogBkLightSettings::pickKeyColour(int key)
{
    const std::optional<QColor> picked = context_.prompts.colour(this, toQColor(working_[key]));
    // The colour as shown confirmed again changes nothing and repaints
    // nothing, even where the entry holds components beyond 255 (a profile's).
    if (!picked || toKeyColour(*picked).colourValue() == working_[key].colourValue())
        return;
    if (working_.setKey(key, toKeyColour(*picked)))
        refresh();
}

void CTR51DialogBkLightSettings::setAll()
{
    if (const std::optional<QColor> picked = context_.prompts.colour(this, QColor(0, 0, 0))) {
        working_.setAll(toKeyColour(*picked));
        refresh();
    }
}

void CTR51DialogBkLightSettings::multiKey()
{
    MultiKeyExchange& exchange = multiKeyExchange();
    exchange.prepare(working_);
    CTR51DialogBkLightMultiSelect dialog(resources(), language(), context_.prompts, exchange, this);
    if (!dialog.ok()) {
        context_.prompts.message(this, QString::fromStdString(dialog.failure()));
        return;
    }
    if (dialog.exec() == QDialog::Accepted)
        working_.setSelected(exchange.selected, exchange.chosen);
    refresh();
}

void CTR51DialogBkLightSettings::program()
{
    // Kept before the write: the table holds the new colours even when the
    // keyboard cannot take them. The job runner says "OK!" or why not.
    context_.config.colours = working_;
    (void)context_.jobs.run(kJobWriteColours, this);
    accept();
}

void openBacklightSettings(const DialogContext& context, QWidget* parent)
{
    CTR51DialogBkLightSettings dialog(context, parent);
    if (!dialog.ok()) {
        context.prompts.message(parent, QString::fromStdString(dialog.failure()));
        return;
    }
    dialog.exec();
}

} // namespace tr60
