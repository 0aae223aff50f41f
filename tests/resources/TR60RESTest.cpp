// libTR60RES against the windows that use it: every bitmap is there and
// decodes, each picture has its window's size, its outline is pure colour
// key, its buttons are solid, and the state pictures differ from the
// background only where elements are.
#include "resources/TR60RES.h"
#include "resources/PackedPicture.h"
#include "resources/PictureLayout.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

using tr60::res::Rect;
using tr60::res::Rgb;
using tr60::res::Size;

QImage bitmap(int id)
{
    const unsigned char* data = nullptr;
    size_t size = 0;
    if (TR60RES_bitmap(id, &data, &size) != 1)
        return {};
    std::string ignored;
    return tr60::res::unpackPicture(data, size, ignored);
}

// Every bitmap the program loads, and each of them once more drawn at twice
// the size, so a screen of two pixels per window pixel enlarges none.
std::vector<int> loadedIds()
{
    std::vector<int> ids{1, 101, 102, 103};
    for (int id = 107; id <= 144; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<int> expectedIds()
{
    std::vector<int> ids = loadedIds();
    for (int id : loadedIds())
        ids.push_back(TR60RES_DOUBLE_SIZE_OFFSET + id);
    return ids;
}

TEST(TR60RES, HoldsEveryBitmapTheProgramLoadsAndEachDecodes)
{
    const int* listed = nullptr;
    const size_t count = TR60RES_ids(&listed);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(std::vector<int>(listed, listed + count), expectedIds());
    for (int id : expectedIds()) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        const QImage image = bitmap(id);
        ASSERT_FALSE(image.isNull());
        // Only the icon needs transparency; the windows cut theirs by colour key.
        EXPECT_EQ(image.hasAlphaChannel(), id % TR60RES_DOUBLE_SIZE_OFFSET == tr60::res::kProgramIcon);
    }
    EXPECT_EQ(bitmap(tr60::res::kProgramIcon).size(), QSize(256, 256));
}

TEST(TR60RES, EveryBitmapsSharpTwinIsTwiceItsSize)
{
    for (int id : loadedIds()) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        EXPECT_EQ(bitmap(TR60RES_DOUBLE_SIZE_OFFSET + id).size(), bitmap(id).size() * 2);
    }
}

TEST(PictureLayout, CaptionedArtIsCentredOnTheCaptionsLineInsideTheButton)
{
    using tr60::res::captionedArt;
    // Button, caption, line height: the art.
    EXPECT_EQ(captionedArt({35, 95, 130, 130}, {35, 101, 130, 130}, 16), (Rect{35, 95, 130, 123}));
    EXPECT_EQ(captionedArt({265, 95, 365, 130}, {275, 101, 370, 130}, 16), (Rect{280, 95, 365, 123}));
    EXPECT_EQ(captionedArt({0, 0, 100, 40}, {0, 12, 100, 40}, 16), (Rect{0, 0, 100, 40}));
}

TEST(PictureLayout, ACaptionLabelsTheButtonItStartsInAndLiesOver)
{
    using tr60::res::labels;
    const Rect button{60, 210, 105, 265};
    EXPECT_TRUE(labels({60, 218, 105, 265}, button));
    EXPECT_TRUE(labels({20, 210, 142, 230}, button));   // wider, its middle over the button
    EXPECT_FALSE(labels({59, 180, 110, 215}, button));  // starts above: touches its top edge only
    EXPECT_FALSE(labels({60, 265, 105, 280}, button));  // starts on the bottom edge, which is outside
    EXPECT_FALSE(labels({100, 220, 200, 240}, button)); // its middle lies beside the button
}

// One window's captioned buttons: the picture they are drawn on and the
// captions the window draws over them.
struct CaptionedButtons {
    std::string name;
    int picture;
    std::vector<tr60::res::Element> buttons;
    std::vector<tr60::res::Caption> captions;
};

template <typename Out, typename Range> void appendAll(std::vector<Out>& out, const Range& items)
{
    out.insert(out.end(), std::begin(items), std::end(items));
}

std::vector<CaptionedButtons> captionedButtons()
{
    namespace r = tr60::res;
    std::vector<CaptionedButtons> out;
    auto add = [&out](std::string name, int picture, const auto& buttons, const auto& captions) {
        CaptionedButtons window{std::move(name), picture, {}, {}};
        appendAll(window.buttons, buttons);
        appendAll(window.captions, captions);
        out.push_back(std::move(window));
        return &out.back();
    };
    add("main", r::mainwindow::kBackground, r::mainwindow::kButtons, r::mainwindow::kCaptions);
    add("progress", r::progress::kBackground, r::progress::kButtons, r::progress::kCaptions);
    add("firmware", r::firmware::kBackground, r::firmware::kButtons, r::firmware::kCaptions);
    add("backlight", r::backlight::kBackground, r::backlight::kButtons, r::backlight::kCaptions);
    add("multikey", r::multikey::kBackground, r::multikey::kButtons, r::multikey::kCaptions);
    namespace ks = r::keysettings;
    for (int page = 1; page <= ks::kPageCount; ++page) {
        CaptionedButtons* window =
            add("keysettings page " + std::to_string(page), ks::background(page), ks::kCommon, ks::kCaptions);
        if (page == 1) {
            appendAll(window->buttons, ks::page1::kButtons);
            appendAll(window->captions, ks::page1::kCaptions);
        } else if (page == 2) {
            appendAll(window->buttons, ks::page2::kButtons);
            appendAll(window->captions, ks::page2::kCaptions);
        } else if (page == 3) {
            appendAll(window->buttons, ks::page3::kButtons);
            appendAll(window->captions, ks::page3::kCaptions);
        }
    }
    return out;
}

// Where a button's art lies on one line across (or down) its rectangle: the
// first and last pixel that differ from what surrounds the button there.
struct Span {
    int first = -1, last = -1;
    double centre() const { return (first + last + 1) / 2.0; }
};

Span artAcross(const QImage& picture, const Rect& button, int y)
{
    const QRgb around = picture.pixel(button.left - 1, y);
    Span span;
    for (int x = button.left; x < button.right; ++x) {
        if (picture.pixel(x, y) != around) {
            span.last = x;
            if (span.first < 0)
                span.first = x;
        }
    }
    return span;
}

Span artDown(const QImage& picture, const Rect& button, int x)
{
    Span span;
    for (int y = button.top; y < button.bottom; ++y) {
        if (picture.pixel(x, y) != picture.pixel(button.left - 1, y)) {
            span.last = y;
            if (span.first < 0)
                span.first = y;
        }
    }
    return span;
}

// Windows draw a caption centred across its rectangle and from its top, one
// line of the 13-pixel caption font (15 to 17 pixels high): the art of the
// button it labels is centred on that line both ways.
TEST(TR60RES, EveryCaptionedButtonsArtIsCentredOnItsCaption)
{
    constexpr double kLineMiddle = 8; // below the caption's top
    for (const CaptionedButtons& window : captionedButtons()) {
        const QImage picture = bitmap(window.picture);
        ASSERT_FALSE(picture.isNull()) << window.name;
        for (const tr60::res::Element& button : window.buttons) {
            for (const tr60::res::Caption& caption : window.captions) {
                const Rect& b = button.rect;
                const Rect& c = caption.rect;
                if (!tr60::res::labels(c, b))
                    continue;
                SCOPED_TRACE(window.name + ", button " + std::to_string(button.id));
                const double across = (c.left + c.right) / 2.0, down = c.top + kLineMiddle;
                const Span row = artAcross(picture, b, static_cast<int>(down));
                const Span column = artDown(picture, b, static_cast<int>(across));
                ASSERT_GE(row.first, 0) << "no art on row " << down;
                ASSERT_GE(column.first, 0) << "no art in column " << across;
                EXPECT_NEAR(row.centre(), across, 1.0) << "art " << row.first << ".." << row.last;
                EXPECT_NEAR(column.centre(), down, 1.0) << "art " << column.first << ".." << column.last;
            }
        }
    }
}

// "PrtScreen" and "PgDown" are drawn as the layout names them, on one line:
// the label's light pixels lie in one band no taller than a line.
TEST(TR60RES, LongKeyLabelsFitOnOneLine)
{
    namespace mw = tr60::res::mainwindow;
    const QImage normal = bitmap(mw::kBackground);
    for (int key : {14, 60}) {
        SCOPED_TRACE(tr60::kKeyTable[key - 1].label);
        const Rect r = tr60::kKeyTable[key - 1].rect;
        int top = -1, bottom = -1;
        for (int y = r.top + 3; y < r.bottom - 7; ++y) {
            for (int x = r.left + 4; x < r.right - 4; ++x) {
                const QRgb p = normal.pixel(x, y);
                if (qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) > 150) {
                    bottom = y;
                    if (top < 0)
                        top = y;
                }
            }
        }
        ASSERT_GE(top, 0) << "no label drawn";
        EXPECT_LE(bottom - top + 1, 11) << "the label takes more than one line";
    }
}

TEST(TR60RES, AnswersNoForIdsItDoesNotHold)
{
    for (int id : {0, -1, 2, 100, 104, 105, 106, 145, 1000, 1002, 1104, 1145, 2101}) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        const unsigned char* data = nullptr;
        size_t size = 7;
        EXPECT_EQ(TR60RES_bitmap(id, &data, &size), 0);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 7u);
    }
}

// One window's pictures and what the window puts on them.
struct Window {
    std::string name;
    Size size;
    Rgb key;
    std::vector<int> pictures;   // background first, then hover and active where present
    std::vector<Rect> clickable; // picture elements: buttons, keys, rows, tiles
    std::vector<Rect> changing;  // other places a state picture may differ (lamps, the bar)
};

template <typename Range> void append(std::vector<Rect>& out, const Range& elements)
{
    for (const auto& e : elements)
        out.push_back(e.rect);
}

std::vector<Rect> keys(const std::array<Rect, tr60::res::kKeyCount>& table)
{
    return {table.begin(), table.end()};
}

std::vector<Rect> keys(const std::array<tr60::KeyLayout, tr60::kKeyCount>& table)
{
    std::vector<Rect> out;
    for (const tr60::KeyLayout& key : table)
        out.push_back(key.rect);
    return out;
}

std::vector<Window> windows()
{
    namespace r = tr60::res;
    std::vector<Window> out;
    {
        namespace w = r::mainwindow;
        Window win{"main",
                   w::kSize,
                   w::kColourKey,
                   {w::kBackground, w::kHover, w::kActive},
                   keys(tr60::kKeyTable),
                   {w::kUpperIndicator, w::kLowerIndicator}};
        append(win.clickable, w::kButtons);
        out.push_back(win);
    }
    {
        namespace w = r::progress;
        Window win{"progress", w::kSize, w::kColourKey, {w::kBackground, w::kHover, w::kActive},
                   {},         {w::kBar}};
        append(win.clickable, w::kButtons);
        out.push_back(win);
    }
    {
        namespace w = r::firmware;
        Window win{"firmware", w::kSize, w::kColourKey, {w::kBackground, w::kHover, w::kActive},
                   {},         {w::kBar}};
        append(win.clickable, w::kButtons);
        out.push_back(win);
    }
    {
        namespace w = r::backlight;
        Window win{"backlight", w::kSize, w::kColourKey, {w::kBackground}, keys(r::kBacklightKeys), {}};
        append(win.clickable, w::kButtons);
        out.push_back(win);
    }
    {
        namespace w = r::multikey;
        Window win{"multikey", w::kSize, w::kColourKey, {w::kBackground, w::kActive}, keys(r::kBacklightKeys),
                   {}};
        append(win.clickable, w::kButtons);
        out.push_back(win);
    }
    namespace ks = r::keysettings;
    for (int page = 1; page <= ks::kPageCount; ++page) {
        Window win{"keysettings page " + std::to_string(page),
                   ks::kSize,
                   ks::kColourKey,
                   {ks::background(page), ks::hover(page), ks::active(page)},
                   {},
                   {}};
        append(win.clickable, ks::kCommon);
        switch (page) {
        case 1:
            append(win.clickable, ks::page1::kElements);
            break;
        case 2:
            append(win.clickable, ks::page2::kElements);
            break;
        case 3:
            append(win.clickable, ks::page3::kElements);
            break;
        case 4:
            append(win.clickable, ks::page4::kTiles);
            break;
        case 5:
            append(win.clickable, ks::page5::kTiles);
            break;
        case 6:
            append(win.clickable, ks::page6::kTiles);
            break;
        default:
            append(win.clickable, ks::page7::kTiles);
            break;
        }
        out.push_back(win);
    }
    return out;
}

void PrintTo(const Window& w, std::ostream* os)
{
    *os << w.name;
}

class WindowPictures : public testing::TestWithParam<Window> {};

bool isKey(const QImage& image, int x, int y, Rgb key)
{
    const QRgb p = image.pixel(x, y);
    return qRed(p) == key.red && qGreen(p) == key.green && qBlue(p) == key.blue;
}

bool inside(const std::vector<Rect>& rects, int x, int y)
{
    for (const Rect& r : rects) {
        if (r.contains(x, y))
            return true;
    }
    return false;
}

TEST_P(WindowPictures, HaveTheWindowsSizeAPureKeyOutlineAndSolidElements)
{
    const Window& w = GetParam();
    for (int id : w.pictures) {
        SCOPED_TRACE(w.name + ", bitmap " + std::to_string(id));
        const QImage image = bitmap(id);
        ASSERT_EQ(image.size(), QSize(w.size.width, w.size.height));
        for (const Rect& r : w.clickable) {
            ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= w.size.width && r.bottom <= w.size.height)
                << "element at " << r.left << "," << r.top << " lies outside the picture";
        }
        const int right = w.size.width - 1, bottom = w.size.height - 1;
        EXPECT_TRUE(isKey(image, 0, 0, w.key));
        EXPECT_TRUE(isKey(image, right, 0, w.key));
        EXPECT_TRUE(isKey(image, 0, bottom, w.key));
        EXPECT_TRUE(isKey(image, right, bottom, w.key));
        // The outline is one solid shape: on every row the colour key only
        // runs in from the two ends, so the body has no see-through holes.
        for (int y = 0; y < w.size.height; ++y) {
            int x = 0, end = w.size.width;
            while (x < end && isKey(image, x, y, w.key))
                ++x;
            while (end > x && isKey(image, end - 1, y, w.key))
                --end;
            for (int i = x; i < end; ++i) {
                ASSERT_FALSE(isKey(image, i, y, w.key)) << "hole at " << i << "," << y;
            }
            if (y == w.size.height / 2) {
                EXPECT_EQ(end - x, w.size.width) << "the body spans the picture's width";
            }
        }
        // Every pixel a click can land on belongs to the window.
        int holes = 0;
        for (const Rect& r : w.clickable) {
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x)
                    holes += isKey(image, x, y, w.key) ? 1 : 0;
            }
        }
        EXPECT_EQ(holes, 0) << "colour-key pixels inside clickable elements";
    }
}

// Hit testing takes the first element containing the point, so an overlap
// would hide part of a button behind another.
TEST_P(WindowPictures, TheirSharpPicturesAreTwiceTheSizeWithTheSameOutline)
{
    const Window& w = GetParam();
    for (int id : w.pictures) {
        SCOPED_TRACE(w.name + ", bitmap " + std::to_string(id));
        const QImage plain = bitmap(id);
        const QImage sharp = bitmap(TR60RES_DOUBLE_SIZE_OFFSET + id);
        ASSERT_EQ(sharp.size(), plain.size() * 2);
        // Each window pixel outside the outline is four key pixels, each inside none.
        int mismatches = 0;
        for (int y = 0; y < sharp.height(); ++y) {
            for (int x = 0; x < sharp.width(); ++x)
                mismatches += isKey(sharp, x, y, w.key) != isKey(plain, x / 2, y / 2, w.key);
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// The pixels just inside the outline are the window's grey rim at both
// sizes: none is half colour key, which would show as a tinted fringe.
TEST_P(WindowPictures, TheirEdgeTakesNoTintFromTheColourKey)
{
    const Window& w = GetParam();
    for (int id : w.pictures) {
        for (const int picture : {id, TR60RES_DOUBLE_SIZE_OFFSET + id}) {
            SCOPED_TRACE(w.name + ", bitmap " + std::to_string(picture));
            const QImage image = bitmap(picture);
            int tinted = 0;
            for (int y = 1; y + 1 < image.height(); ++y) {
                for (int x = 1; x + 1 < image.width(); ++x) {
                    if (isKey(image, x, y, w.key))
                        continue;
                    const bool edge = isKey(image, x - 1, y, w.key) || isKey(image, x + 1, y, w.key) ||
                                      isKey(image, x, y - 1, w.key) || isKey(image, x, y + 1, w.key);
                    const QRgb p = image.pixel(x, y);
                    const int chroma =
                        std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
                    tinted += edge && chroma > 40 ? 1 : 0;
                }
            }
            EXPECT_EQ(tinted, 0);
        }
    }
}

TEST_P(WindowPictures, ClickableElementsDoNotOverlap)
{
    const Window& w = GetParam();
    for (std::size_t i = 0; i < w.clickable.size(); ++i) {
        for (std::size_t j = i + 1; j < w.clickable.size(); ++j) {
            const Rect a = w.clickable[i], b = w.clickable[j];
            const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            EXPECT_FALSE(overlap) << w.name << ": element at " << a.left << "," << a.top
                                  << " overlaps the one at " << b.left << "," << b.top;
        }
    }
}

// A window copies an element's look from the hover or active picture at the
// element's rectangle, so elsewhere those pictures must be the background.
TEST_P(WindowPictures, StatePicturesDifferFromTheBackgroundOnlyAtElements)
{
    const Window& w = GetParam();
    const QImage background = bitmap(w.pictures.front());
    ASSERT_FALSE(background.isNull());
    for (std::size_t i = 1; i < w.pictures.size(); ++i) {
        SCOPED_TRACE(w.name + ", bitmap " + std::to_string(w.pictures[i]));
        const QImage state = bitmap(w.pictures[i]);
        ASSERT_EQ(state.size(), background.size());
        int strays = 0, changed = 0;
        QPoint firstStray;
        for (int y = 0; y < state.height(); ++y) {
            for (int x = 0; x < state.width(); ++x) {
                if (state.pixel(x, y) == background.pixel(x, y))
                    continue;
                ++changed;
                if (!inside(w.clickable, x, y) && !inside(w.changing, x, y) && strays++ == 0)
                    firstStray = {x, y};
            }
        }
        EXPECT_EQ(strays, 0) << "first at " << firstStray.x() << "," << firstStray.y();
        EXPECT_GT(changed, 0) << "the state picture shows no state";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowPictures, testing::ValuesIn(windows()),
                         [](const testing::TestParamInfo<Window>& param) {
                             std::string name;
                             for (char c : param.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Places the windows rely on beyond their buttons.
TEST(TR60RES, LeavesTheWindowsOwnControlsAndTheBarInPlace)
{
    namespace r = tr60::res;
    const QImage main = bitmap(r::mainwindow::kBackground);
    const Rect box = r::mainwindow::kSummaryBox;
    ASSERT_EQ(box.left, 47);
    ASSERT_EQ(box.bottom, 650);
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            // The text box paints RGB(20, 20, 20); the picture under it matches.
            ASSERT_EQ(main.pixel(x, y), qRgb(20, 20, 20)) << x << "," << y;
        }
    }
    // The upper-layer indicator's rectangle overlaps the top of the layer
    // switch; lighting the indicator must not show a piece of a switched switch.
    const QImage lit = bitmap(r::mainwindow::kActive);
    const Rect indicator = r::mainwindow::kUpperIndicator, layerSwitch = r::mainwindow::kButtons[11].rect;
    ASSERT_EQ(layerSwitch.left, 60);
    for (int y = layerSwitch.top; y < indicator.bottom; ++y) {
        for (int x = layerSwitch.left; x < layerSwitch.right; ++x) {
            ASSERT_EQ(lit.pixel(x, y), main.pixel(x, y)) << x << "," << y;
        }
    }
    // The progress bar: copied from bitmap 141 up to 290 pixels wide.
    const Rect bar = r::progress::kBar;
    ASSERT_EQ(bar.left, 40);
    ASSERT_EQ(bar.width(), 290);
    ASSERT_EQ(bar.height(), 22);
    const QImage empty = bitmap(r::progress::kBackground), full = bitmap(r::progress::kBarPicture);
    int differing = 0;
    for (int y = bar.top; y < bar.bottom; ++y) {
        for (int x = bar.left; x < bar.right; ++x)
            differing += empty.pixel(x, y) != full.pixel(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, bar.width() * bar.height()) << "the bar picture must cover the whole groove";
}

// The scroll bar repeats the middle of a thumb cell and the whole track
// cell along the bar, so both must not change in that direction; in the
// sharp skin too, whose cells and caps are twice as many pixels.
TEST(TR60RES, ScrollBarSkinHasNineByThreeSquareCellsThatRepeatCleanly)
{
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const QImage skin =
            bitmap((scale == 2 ? TR60RES_DOUBLE_SIZE_OFFSET : 0) + tr60::res::scrollbar::kSkin);
        ASSERT_FALSE(skin.isNull());
        ASSERT_EQ(skin.width() % 9, 0);
        const int w = skin.width() / 9;
        ASSERT_EQ(skin.height(), 3 * w);
        ASSERT_EQ(w, tr60::res::scrollbar::kCell * scale);
        const int cap = 3 * scale;
        struct Repeating {
            int column;
            bool vertical;
            int from, to; // along the bar, within the cell
            int rows;
        };
        const Repeating cases[] = {
            {2, true, cap, w - cap, 3}, {6, false, cap, w - cap, 3}, {3, true, 0, w, 1}, {7, false, 0, w, 1}};
        for (const Repeating& c : cases) {
            for (int row = 0; row < c.rows; ++row) {
                SCOPED_TRACE("column " + std::to_string(c.column) + ", row " + std::to_string(row));
                for (int across = 0; across < w; ++across) {
                    auto at = [&](int along) {
                        const int x = c.column * w + (c.vertical ? across : along);
                        const int y = row * w + (c.vertical ? along : across);
                        return skin.pixel(x, y);
                    };
                    for (int along = c.from; along < c.to; ++along)
                        ASSERT_EQ(at(along), at(c.from));
                }
            }
        }
    }
}

} // namespace
