#include "keyeditor/KeyMapSettingsDialog.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <span>
#include <utility>

#include "app/Texts.h"
#include "keyeditor/KeyMapRecording.h"
#include "model/ConfigContext.h"
#include "resources/PictureLayout.h"

namespace tr60 {
namespace {

namespace ks = res::keysettings;
using namespace keymapid;

constexpr std::uint32_t kRowText = rgb(200, 200, 200);
constexpr std::uint32_t kActiveRowText = rgb(255, 255, 255);
constexpr int kTitleFont = 16;
// Long enough for any name a user gives, short enough that a profile with
// 65,535 of them stays a file a program can load.
constexpr int kNameLengthLimit = 255;
constexpr int kRowTextInset = 8; // a row's text from its left edge
constexpr int kNumberLengthLimit = 9;

QRect toQRect(Rect r)
{
    return {r.left, r.top, r.width(), r.height()};
}

// The union of a list's rows.
template <std::size_t N> Rect rowsArea(const std::array<res::Element, N>& rows)
{
    return {rows.front().rect.left, rows.front().rect.top, rows.back().rect.right, rows.back().rect.bottom};
}

bool isReturn(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A name as it may go into a profile: no control characters.
QString cleanName(QString name)
{
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return name;
}

} // namespace

CTR51DialogKeyMapSettings::CTR51DialogKeyMapSettings(const SkinResources& resources, ConfigContext& config,
                                                     Prompts& prompts, QWidget* parent, TimerSeam* timers)
    : SkinnedWindow(resources, {ks::background(1), ks::hover(1), ks::active(1)}, rgb(ks::kColourKey),
                    kKeyMapElementCount, config.language, parent),
      config_(config), prompts_(prompts),
      edit_(openKeyMapEdit(config, config.currentKey, config.currentLevel))
{
    setWindowTitle(text(ks::kCaptions[0].text));
    if (!ok())
        return;
    std::string reason;
    skin_ = resources.bitmap(res::scrollbar::kSkin, reason);
    // The sharp skin only on a screen that shows it.
    if (devicePixelRatioF() > 1.0)
        sharpSkin_ = resources.sharpBitmap(res::scrollbar::kSkin);
    for (int page = kPageSingleCombo; page <= kPageEmulation; ++page) {
        normaliseView(*edit_.library(page));
        normaliseView(*edit_.edited(page));
    }
    fillElements();
    createControls(timers);
    // A page that cannot be shown leaves ok() false: the opener says why.
    (void)switchToPage(edit_.page);
}

CTR51DialogKeyMapSettings::~CTR51DialogKeyMapSettings()
{
    (void)stopRecording();
}

void CTR51DialogKeyMapSettings::fillElements()
{
    std::span<SkinElement> table(elements());
    std::size_t next = 0;
    auto addPictures = [&](std::span<const res::Element> pictures) {
        next = placeButtons(table, next, pictures);
    };
    auto addCaptions = [&](std::span<const res::Caption> captions) {
        next = placeCaptions(table, next, captions);
    };

    addPictures(ks::kCommon);
    addCaptions(ks::kCaptions);
    addPictures(ks::page1::kElements);
    addCaptions(ks::page1::kCaptions);
    addPictures(ks::page2::kElements);
    addCaptions(ks::page2::kCaptions);
    addPictures(ks::page3::kElements);
    addCaptions(ks::page3::kCaptions);
    auto addTiles = [&](std::span<const ks::FunctionTile> tiles) {
        for (const ks::FunctionTile& t : tiles) {
            SkinElement tile = pictureElement(t.id, t.rect);
            const OfferedFunction* function = offeredFunction(t.id);
            tile.value = function ? function->code : -1;
            tile.tip = t.id == 613 ? texts::kFnTip : function ? function->name : t.name;
            table[next++] = tile;
        }
    };
    addTiles(ks::page4::kTiles);
    addTiles(ks::page5::kTiles);
    addTiles(ks::page6::kTiles);
    addTiles(ks::page7::kTiles);
    element(kTitle)->fontIndex = kTitleFont;
    element(kClose)->tip = texts::kKeySettingsClose;

    // Every picture names itself in its tip: its label, or its list's header.
    auto tipOfRows = [this](int firstRow, int rows, int header) {
        for (int row = 0; row < rows; ++row)
            element(firstRow + row)->tip = element(header)->label;
    };
    tipOfRows(kFirstComboRow, 6, 160);
    tipOfRows(kFirstComboKeyRow, 6, 161);
    tipOfRows(kFirstMacroRow, 9, 261);
    tipOfRows(kFirstStepRow, 9, 262);
    tipOfRows(kFirstEmuRow, 9, 361);
    tipOfRows(kFirstEmuKeyRow, 9, 362);
    element(kCapturedBox)->tip = element(159)->label;
    for (SkinElement& item : elements()) {
        if (item.inUse() && item.isPicture() && item.tip.zh[0] == '\0')
            item.tip = item.label;
    }
}

void CTR51DialogKeyMapSettings::createControls(TimerSeam* timers)
{
    views_ = {{
        {kPageSingleCombo, true, kFirstComboRow, 6, rowsArea(ks::page1::kLibraryRows)},
        {kPageSingleCombo, false, kFirstComboKeyRow, 6, rowsArea(ks::page1::kKeyRows)},
        {kPageMacro, true, kFirstMacroRow, 9, rowsArea(ks::page2::kLibraryRows)},
        {kPageMacro, false, kFirstStepRow, 9, rowsArea(ks::page2::kStepRows)},
        {kPageEmulation, true, kFirstEmuRow, 9, rowsArea(ks::page3::kLibraryRows)},
        {kPageEmulation, false, kFirstEmuKeyRow, 9, rowsArea(ks::page3::kKeyRows)},
    }};
    const res::Rect bars[] = {ks::page1::kLibraryScrollBar, ks::page1::kKeyScrollBar,
                              ks::page2::kLibraryScrollBar, ks::page2::kStepScrollBar,
                              ks::page3::kLibraryScrollBar, ks::page3::kKeyScrollBar};
    for (std::size_t i = 0; i < views_.size(); ++i) {
        ListView& view = views_[i];
        view.bar = new CSkinScrollBar(Qt::Vertical, this, timers);
        view.bar->setGeometry(toQRect((bars[i])));
        view.bar->SetSkinBitmap(&skin_, &sharpSkin_);
        view.bar->hide();
        const ListView* bound = &view;
        view.bar->setHandler(
            [this, bound](CSkinScrollBar&, int code, int position) { scrolled(*bound, code, position); });
    }

    auto numberBox = [this](int id) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("control%1").arg(id));
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        box->setMaxLength(kNumberLengthLimit);
        box->setFrame(false);
        styleChildControl(box);
        box->installEventFilter(this);
        box->hide();
        connect(box, &QLineEdit::textEdited, this, [this, box] { numberEdited(box); });
        connect(box, &QLineEdit::editingFinished, this, [this, box] { numberFinished(box); });
        return box;
    };
    cyclesBox_ = numberBox(kCyclesBoxId);
    delayBox_ = numberBox(kDelayBoxId);
    delayBox_->setGeometry(toQRect((ks::page2::kDelayBox)));

    rowEditor_ = new QLineEdit(this);
    rowEditor_->setObjectName(QStringLiteral("control%1").arg(kRowEditorId));
    rowEditor_->setMaxLength(kNameLengthLimit);
    rowEditor_->setFrame(false);
    // The box keeps 2 pixels itself: its text starts where the rows draw theirs.
    rowEditor_->setTextMargins(kRowTextInset - 2, 0, 0, 0);
    styleChildControl(rowEditor_);
    rowEditor_->installEventFilter(this);
    rowEditor_->hide();
    connect(rowEditor_, &QLineEdit::editingFinished, this, [this] { (void)commitRowEditor(); });
}

CSkinScrollBar* CTR51DialogKeyMapSettings::scrollBar(int page, int list) const
{
    for (const ListView& view : views_) {
        if (view.page == page && view.isLibrary == (list == 0))
            return view.bar;
    }
    return nullptr;
}

ActionList& CTR51DialogKeyMapSettings::listOf(const ListView& view)
{
    return view.isLibrary ? *edit_.library(view.page) : *edit_.edited(view.page);
}

const ActionList& CTR51DialogKeyMapSettings::listOf(const ListView& view) const
{
    return view.isLibrary ? *edit_.library(view.page) : *edit_.edited(view.page);
}

const CTR51DialogKeyMapSettings::ListView* CTR51DialogKeyMapSettings::viewOfRow(int identifier) const
{
    for (const ListView& view : views_) {
        if (identifier >= view.firstRowId && identifier < view.firstRowId + view.rows)
            return &view;
    }
    return nullptr;
}

ElementFilter CTR51DialogKeyMapSettings::liveElements() const
{
    return pageFilter(edit_.page);
}

// ---- pages --------------------------------------------------------------------

void CTR51DialogKeyMapSettings::showPage(int page)
{
    if (page < 1 || page > kKeyMapPageCount)
        return;
    (void)commitRowEditor();
    if (!switchToPage(page))
        prompts_.message(this, text(texts::kKeySettingsCannotShowPage) + QString::fromStdString(failure()));
}

bool CTR51DialogKeyMapSettings::switchToPage(int page)
{
    // On failure the page shown stays, its pictures and its live elements alike.
    if (!setPictures({ks::background(page), ks::hover(page), ks::active(page)}))
        return false;
    edit_.page = page;
    for (const ListView& view : views_)
        view.bar->setVisible(view.page == page);
    cyclesBox_->setVisible(page == kPageMacro || page == kPageEmulation);
    delayBox_->setVisible(page == kPageMacro);
    if (page == kPageMacro)
        cyclesBox_->setGeometry(toQRect((ks::page2::kCyclesBox)));
    else if (page == kPageEmulation)
        cyclesBox_->setGeometry(toQRect((ks::page3::kDelayBox)));
    refresh();
    return true;
}

void CTR51DialogKeyMapSettings::refresh()
{
    syncLooks();
    syncBars();
    syncBoxes();
    repaintAll();
}

void CTR51DialogKeyMapSettings::syncLooks()
{
    element(kSingleMode)->active = edit_.singleMode;
    element(kComboMode)->active = !edit_.singleMode;

    for (const ListView& view : views_) {
        const ActionList& list = listOf(view);
        for (int row = 0; row < view.rows; ++row) {
            const long index = static_cast<long>(list.ViewStartAt) + row;
            const bool holdsItem = index >= 0 && static_cast<std::size_t>(index) < list.size();
            element(view.firstRowId + row)->active = holdsItem && row == list.CursorPos;
        }
    }
    element(kTimesPlay)->active = edit_.editMacro.PlayMode == 0;
    element(kPressPlay)->active = edit_.editMacro.PlayMode == 1;
    element(kTogglePlay)->active = edit_.editMacro.PlayMode == 2;
    element(kAutoDelay)->active = edit_.editMacro.IsAutoInterval == 1;
    element(kRecordDelay)->active = edit_.editMacro.IsAutoInterval == 0;

    for (SkinElement& item : elements()) {
        if (item.identifier >= 400 && item.isPicture() && KeyMapEdit::isPickPage(item.identifier / 100))
            item.active = item.value > 0 && item.value == std::as_const(edit_).pickOf(item.identifier / 100);
    }
}

void CTR51DialogKeyMapSettings::syncBars()
{
    for (const ListView& view : views_) {
        if (view.page != edit_.page)
            continue;
        const ActionList& list = listOf(view);
        const int count = static_cast<int>(std::min<std::size_t>(list.size(), 1u << 30));
        // The range never empties: at least one page.
        view.bar->setScrollInfo(0, std::max(count, view.rows) - 1, view.rows, list.ViewStartAt);
    }
}

void CTR51DialogKeyMapSettings::syncBoxes()
{
    const ActionList& macro = edit_.editMacro;
    if (edit_.page == kPageMacro) {
        cyclesBox_->setText(QString::number(macro.Cycles));
        delayBox_->setText(QString::number(macro.Delay));
        cyclesBox_->setEnabled(macro.PlayMode == 0);
        delayBox_->setEnabled(macro.IsAutoInterval == 1);
    } else if (edit_.page == kPageEmulation) {
        cyclesBox_->setText(QString::number(edit_.editEmu.Delay));
        cyclesBox_->setEnabled(true);
    }
}

// ---- clicks ---------------------------------------------------------------------

void CTR51DialogKeyMapSettings::mousePressEvent(QMouseEvent* event)
{
    // A click anywhere first ends the row editor or a recording; the click
    // itself then counts only on "OK" or "Cancel".
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const bool committed = commitRowEditor();
        const bool stopped = stopRecording();
        clickInterrupted_ = committed || stopped;
    }
    SkinnedWindow::mousePressEvent(event);
}

void CTR51DialogKeyMapSettings::mouseReleaseEvent(QMouseEvent* event)
{
    SkinnedWindow::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && !clickInterrupted_) {
        // The record list's menu of mouse steps.
        const QPoint point = event->position().toPoint();
        const SkinElement* target = clickTarget(elements(), point.x(), point.y(), liveElements());
        const ListView* view = target ? viewOfRow(target->identifier) : nullptr;
        if (view != nullptr && !view->isLibrary)
            recordMenu(*view, target->identifier - view->firstRowId, event->globalPosition().toPoint());
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        clickInterrupted_ = false;
}

void CTR51DialogKeyMapSettings::elementClicked(int identifier)
{
    if (clickInterrupted_) {
        clickInterrupted_ = false;
        if (identifier != kOk && identifier != kCancel)
            return;
    }
    if (identifier >= kFirstTab && identifier <= kLastTab) {
        showPage(identifier - kFirstTab + 1);
        return;
    }
    if (const ListView* view = viewOfRow(identifier)) {
        const int row = identifier - view->firstRowId;
        if (view->isLibrary)
            libraryRowClicked(*view, row);
        else
            recordRowClicked(*view, row);
        return;
    }
    switch (identifier) {
    case kOk:
        okClicked();
        return;
    case kCancel:
    case kClose:
        reject();
        return;
    case kClear:
        clearPage(edit_, edit_.page);
        break;
    case kSingleMode:
    case kComboMode:
        edit_.singleMode = identifier == kSingleMode;
        break;
    case kRecordSingle:
    case kRecordCombo:
    case kRecordMacro:
    case kRecordEmu:
        recordClicked(identifier);
        break;
    case kNewCombo:
    case kNewMacro:
    case kNewEmu:
        newEntry();
        return;
    case kRemoveCombo:
    case kRemoveMacro:
    case kRemoveEmu:
        removeEntry();
        break;
    case kTimesPlay:
    case kPressPlay:
    case kTogglePlay:
        edit_.editMacro.PlayMode = identifier == kTimesPlay ? 0 : identifier == kPressPlay ? 1 : 2;
        storeEditedEntry(edit_, kPageMacro);
        break;
    case kAutoDelay:
    case kRecordDelay:
        delayStyleClicked(identifier);
        break;
    default:
        if (int* pick = edit_.pickOf(identifier / 100)) {
            const SkinElement* tile = element(identifier);
            if (tile == nullptr || tile->value < 1)
                return;
            *pick = *pick == tile->value ? kNoPick : tile->value;
            break;
        }
        return;
    }
    refresh();
}

void CTR51DialogKeyMapSettings::libraryRowClicked(const ListView& view, int row)
{
    ActionList& library = listOf(view);
    const long index = static_cast<long>(library.ViewStartAt) + row;
    if (index < 0 || static_cast<std::size_t>(index) >= library.size())
        return;
    if (row == library.CursorPos) {
        openRowEditor(view, row, QString::fromStdString(library.itemAt(static_cast<std::size_t>(index))));
        return;
    }
    library.select(static_cast<int>(index));
    copySelectedEntry(edit_, view.page);
    normaliseView(*edit_.edited(view.page));
    refresh();
}

void CTR51DialogKeyMapSettings::newEntry()
{
    const int page = edit_.page;
    const std::string name = addNewEntry(edit_, page, language());
    refresh();
    const ListView& view = views_[static_cast<std::size_t>(2 * (page - 1))];
    openRowEditor(view, edit_.library(page)->CursorPos, QString::fromStdString(name));
}

void CTR51DialogKeyMapSettings::removeEntry()
{
    if (removeSelectedEntry(edit_, edit_.page)) {
        // Entries left above the rows come back into them.
        normaliseView(*edit_.library(edit_.page));
        normaliseView(*edit_.edited(edit_.page));
    }
}

void CTR51DialogKeyMapSettings::okClicked()
{
    (void)commitRowEditor();
    (void)stopRecording();
    applyKeyMapEdit(config_, edit_);
    applied_ = true;
    SkinnedWindow::done(Accepted);
}

void CTR51DialogKeyMapSettings::done(int result)
{
    // Enter (the framework's OK) gives the key what "OK" would: a dialog
    // that ends with OK and writes nothing would tell the user a change was
    // made that was not.
    if (result == Accepted && !applied_) {
        okClicked();
        return;
    }
    (void)commitRowEditor();
    (void)stopRecording();
    SkinnedWindow::done(result);
}

void CTR51DialogKeyMapSettings::messagePosted(const PostedMessage& message)
{
    if (message.message == kMsgKeyEvent)
        keyEventPosted(static_cast<std::uint32_t>(message.wParam),
                       static_cast<std::uint32_t>(message.lParam));
    else if (message.message == kMsgKeysEnded)
        keysEnded();
}

// ---- the row editor and the number boxes ---------------------------------------

void CTR51DialogKeyMapSettings::openRowEditor(const ListView& view, int row, const QString& name)
{
    const SkinElement* target = element(view.firstRowId + row);
    ActionList& library = listOf(view);
    const long index = static_cast<long>(library.ViewStartAt) + row;
    if (target == nullptr || index < 0 || static_cast<std::size_t>(index) >= library.size())
        return;
    editorIndex_ = index;
    editorPage_ = view.page;
    rowEditor_->setGeometry(toQRect(target->rectangle));
    rowEditor_->setText(name);
    rowEditor_->show();
    rowEditor_->raise();
    rowEditor_->setFocus();
    rowEditor_->selectAll();
}

bool CTR51DialogKeyMapSettings::commitRowEditor()
{
    if (editorIndex_ < 0)
        return false;
    const long index = editorIndex_;
    editorIndex_ = -1; // hiding takes the focus away, which must not commit again
    if (editorPage_ == kDelayEditorPage) {
        commitDelayEditor(index);
        rowEditor_->hide();
        refresh();
        return true;
    }
    ActionList* library = edit_.library(editorPage_);
    if (library != nullptr && static_cast<std::size_t>(index) < library->size())
        library->itemAt(static_cast<std::size_t>(index)) = cleanName(rowEditor_->text()).toStdString();
    rowEditor_->hide();
    repaintAll();
    return true;
}

void CTR51DialogKeyMapSettings::numberEdited(QLineEdit* box)
{
    long long typed = 0;
    if (!parseDigits(box->text().toStdString(), typed))
        return; // an empty box keeps the value until something is typed
    int value = 0;
    if (edit_.page == kPageMacro && box == cyclesBox_) {
        value = edit_.editMacro.Cycles = clampedNumber(typed, kCyclesMin, kCyclesMax);
    } else if (edit_.page == kPageMacro && box == delayBox_) {
        value = edit_.editMacro.Delay = clampedNumber(typed, 0, kMacroDelayMax);
    } else if (edit_.page == kPageEmulation && box == cyclesBox_) {
        value = edit_.editEmu.Delay = clampedNumber(typed, 0, kEmulationDelayMax);
    } else {
        return;
    }
    const QString shown = QString::number(value);
    if (box->text() != shown)
        box->setText(shown);
    storeEditedEntry(edit_, edit_.page);
}

void CTR51DialogKeyMapSettings::numberFinished(QLineEdit* box)
{
    if (box->text().isEmpty())
        syncBoxes();
}

bool CTR51DialogKeyMapSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isReturn(static_cast<QKeyEvent*>(event))) {
        // Enter commits a name and is swallowed in the number boxes; neither
        // ends the dialog.
        if (watched == rowEditor_)
            (void)commitRowEditor();
        return true;
    }
    return SkinnedWindow::eventFilter(watched, event);
}

void CTR51DialogKeyMapSettings::keyPressEvent(QKeyEvent* event)
{
    if (isReturn(event) && event->modifiers() == Qt::NoModifier) {
        okClicked();
        return;
    }
    SkinnedWindow::keyPressEvent(event);
}

// ---- scrolling --------------------------------------------------------------------

void CTR51DialogKeyMapSettings::scrolled(const ListView& view, int code, int position)
{
    (void)commitRowEditor();
    ActionList& list = listOf(view);
    const int start = scrolledPosition(view.bar->scrollInfo(), code, position);
    if (start == list.ViewStartAt)
        return;
    scrollView(list, start);
    view.bar->setPosition(start);
    syncLooks();
    update(toQRect(view.rowsArea));
}

void CTR51DialogKeyMapSettings::wheelEvent(QWheelEvent* event)
{
    const QPoint point = event->position().toPoint();
    for (const ListView& view : views_) {
        if (view.page == edit_.page && view.rowsArea.contains(point.x(), point.y())) {
            const QPoint delta = event->angleDelta();
            view.bar->wheel(delta.y() != 0 ? delta.y() : delta.x());
            event->accept();
            return;
        }
    }
    SkinnedWindow::wheelEvent(event);
}

// ---- painting ----------------------------------------------------------------------

void CTR51DialogKeyMapSettings::paintOver(QPainter& painter, const SkinElement& item)
{
    if (item.identifier == kCapturedKey) {
        const std::string* name =
            edit_.capturedKey >= 0 ? config_.catalogues.nameOf(edit_.capturedKey) : nullptr;
        if (name != nullptr) {
            painter.setFont(resources().font(kDefaultFontIndex));
            painter.setPen(toQColor(kRowText));
            painter.drawText(toQRect(item.rectangle), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                             QString::fromStdString(*name));
        }
        return;
    }
    if (item.isPicture() && item.label.zh[0] != '\0') {
        drawLabel(painter, item, ks::captionOf(item.rectangle));
        return;
    }
    const ListView* view = viewOfRow(item.identifier);
    if (view == nullptr)
        return;
    const ActionList& list = listOf(*view);
    const long index = static_cast<long>(list.ViewStartAt) + (item.identifier - view->firstRowId);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return;
    painter.setFont(resources().font(kDefaultFontIndex));
    painter.setPen(toQColor(item.active ? kActiveRowText : kRowText));
    drawTextLine(painter, toQRect(item.rectangle).adjusted(kRowTextInset, 0, -6, 0),
                 Qt::AlignLeft | Qt::AlignVCenter, list.itemAt(static_cast<std::size_t>(index)),
                 Qt::ElideRight);
}

void CTR51DialogKeyMapSettings::paintAfterElements(QPainter& painter)
{
    painter.setFont(resources().font(kDefaultFontIndex));
    painter.setPen(toQColor(kRowText));
    // A recorded key repaints the record rows only: the texts below them
    // are laid out only when they show.
    if (edit_.page == kPageSingleCombo && repaints(ks::page1::kCombinationBox)) {
        QStringList keys;
        for (const std::string& item : edit_.editCombo.items())
            keys << QString::fromStdString(item);
        const QRect area = toQRect((ks::page1::kCombinationBox)).adjusted(8, 0, -8, 0);
        painter.drawText(
            area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(keys.join(QStringLiteral(" + ")), Qt::ElideRight, area.width()));
    } else if (edit_.page == kPageMacro && repaints(ks::page2::kTip)) {
        painter.drawText(toQRect((ks::page2::kTip)).adjusted(8, 2, -8, -2), Qt::AlignLeft | Qt::AlignTop,
                         text(texts::kMacroTip));
    }
}

bool CTR51DialogKeyMapSettings::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const SkinElement* target = clickTarget(elements(), help->pos().x(), help->pos().y(), liveElements());
        const QString tip = target ? text(target->tip) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return SkinnedWindow::event(event);
}

int runKeyMapSettings(const DialogContext& context, QWidget* parent)
{
    CTR51DialogKeyMapSettings dialog(context.resources, context.config, context.prompts, parent);
    if (!dialog.ok()) {
        context.prompts.message(parent, text(texts::kKeySettingsCannotOpen, context.config.language) +
                                            QString::fromStdString(dialog.failure()));
        return QDialog::Rejected;
    }
    return dialog.exec();
}

} // namespace tr60
