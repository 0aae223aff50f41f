#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "app/SkinRules.h"

namespace tr60 {
namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 80;
constexpr int kButton = 5;

// A button, a text lying over it and beyond, an empty slot and an unused one.
std::vector<SkinElement> sampleElements()
{
    std::vector<SkinElement> elements(5);
    elements[0] = pictureElement(kButton, {10, 10, 20, 20});
    elements[1] = textElement(6, {0, 0, 60, 60}, {"文字", "text"});
    elements[2] = pictureElement(0, {30, 30, 40, 40});  // empty slot
    elements[3] = pictureElement(-3, {70, 10, 80, 20}); // empty slot
    return elements;
}

struct PointCase {
    const char* name;
    int x, y;
    HitCode code;
    int clicked; // identifier a release acts on, 0 for none
};

void PrintTo(const PointCase& c, std::ostream* out)
{
    *out << c.name << " (" << c.x << ", " << c.y << ")";
}

class SkinRulesAtPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(SkinRulesAtPoint, HitCodeAndClickTarget)
{
    const PointCase& c = GetParam();
    std::vector<SkinElement> elements = sampleElements();
    EXPECT_EQ(hitTest(elements, c.x, c.y, kWidth, kHeight).code, c.code);
    const SkinElement* target = clickTarget(elements, c.x, c.y);
    EXPECT_EQ(target ? target->identifier : 0, c.clicked);
}

INSTANTIATE_TEST_SUITE_P(
    Points, SkinRulesAtPoint,
    ::testing::Values(PointCase{"TopLeftCornerInside", 10, 10, HitCode::client, kButton},
                      PointCase{"LastPixelInside", 19, 19, HitCode::client, kButton},
                      PointCase{"RightEdgeOutside", 20, 15, HitCode::caption, 0},
                      PointCase{"BottomEdgeOutside", 15, 20, HitCode::caption, 0},
                      PointCase{"TextNeverTakesThePointer", 50, 50, HitCode::caption, 0},
                      PointCase{"EmptySlotIgnored", 35, 35, HitCode::caption, 0},
                      PointCase{"NegativeSlotIgnored", 75, 15, HitCode::caption, 0},
                      PointCase{"SevenFromBothEdges", kWidth - 7, kHeight - 7, HitCode::caption, 0},
                      PointCase{"SixFromBothEdges", kWidth - 6, kHeight - 6, HitCode::caption, 0},
                      PointCase{"FiveFromBothEdges", kWidth - 5, kHeight - 5, HitCode::bottomRight, 0},
                      PointCase{"RightBand", kWidth - 5, 10, HitCode::right, 0},
                      PointCase{"BottomBand", 10, kHeight - 1, HitCode::bottom, 0},
                      PointCase{"RightBandJustAboveTheCorner", kWidth - 1, kHeight - 6, HitCode::right, 0}),
    [](const ::testing::TestParamInfo<PointCase>& param) { return std::string(param.param.name); });

TEST(SkinRules, HoverChangesInvalidateOnlyTheElementThatChanged)
{
    std::vector<SkinElement> elements = sampleElements();
    elements[4] = pictureElement(7, {40, 10, 50, 20});
    const Rect button = elements[0].rectangle;

    HitResult entering = hitTest(elements, 12, 12, kWidth, kHeight);
    EXPECT_TRUE(elements[0].hover);
    ASSERT_EQ(entering.invalidated.size(), 1u);
    EXPECT_EQ(entering.invalidated[0], button);

    EXPECT_TRUE(hitTest(elements, 15, 15, kWidth, kHeight).invalidated.empty())
        << "moving inside repaints nothing";

    HitResult moving = hitTest(elements, 45, 15, kWidth, kHeight);
    EXPECT_FALSE(elements[0].hover);
    EXPECT_TRUE(elements[4].hover);
    ASSERT_EQ(moving.invalidated.size(), 2u);
    EXPECT_EQ(moving.invalidated[0], button);
    EXPECT_EQ(moving.invalidated[1], elements[4].rectangle);

    // Text and empty slots never get a hover flag.
    hitTest(elements, 35, 35, kWidth, kHeight);
    EXPECT_FALSE(elements[1].hover);
    EXPECT_FALSE(elements[2].hover);
}

TEST(SkinRules, PagesKeepOnlyTheCurrentPageAndTheCommonElements)
{
    std::vector<SkinElement> elements(3);
    elements[0] = pictureElement(105, {0, 0, 10, 10}); // page 1
    elements[1] = pictureElement(205, {0, 0, 10, 10}); // page 2, same place
    elements[2] = pictureElement(90, {20, 0, 30, 10}); // common
    const ElementFilter page2 = pageFilter(2);
    ASSERT_NE(clickTarget(elements, 5, 5, page2), nullptr);
    EXPECT_EQ(clickTarget(elements, 5, 5, page2)->identifier, 205);
    EXPECT_EQ(clickTarget(elements, 25, 5, page2)->identifier, 90);
    hitTest(elements, 5, 5, 100, 100, page2);
    EXPECT_FALSE(elements[0].hover) << "an element of another page is not hit-tested";
    EXPECT_TRUE(elements[1].hover);
}

TEST(SkinRules, AWindowOpensCentredAndNeverAboveOrLeftOfItsScreen)
{
    struct Case {
        Rect screen;
        int width, height;
        Rect place;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 1040, 680, {440, 200, 1480, 880}},       // centred
        {{0, 0, 1041, 681}, 1040, 680, {0, 0, 1040, 680}},            // halved toward zero
        {{1920, 0, 3200, 1024}, 620, 471, {2250, 276, 2870, 747}},    // a second screen
        {{0, 0, 960, 540}, 1040, 680, {0, 0, 1040, 680}},             // larger: the corner stays on
        {{0, 0, 1280, 600}, 1040, 680, {120, 0, 1160, 680}},          // taller only: centred across
        {{-1280, -200, 0, 520}, 1040, 680, {-1160, -180, -120, 500}}, // a screen left of and above the first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openingPlace(c.screen, c.width, c.height), c.place)
            << c.screen.left << "," << c.screen.top << " " << c.screen.width() << "x" << c.screen.height();
    }
}

TEST(SkinElement, DefaultsAndLanguageLookup)
{
    const SkinElement element;
    EXPECT_EQ(element.identifier, -1);
    EXPECT_EQ(element.rectangle, (Rect{-1, -1, -1, -1}));
    EXPECT_EQ(element.textColour, rgb(200, 200, 200));
    EXPECT_EQ(element.fontIndex, 13);
    EXPECT_TRUE(element.windowFlag);
    EXPECT_STREQ(element.label.in("en-US"), "") << "an element without a label draws no text";
    EXPECT_STREQ(element.label.in("zh-CN"), "");
    EXPECT_STREQ(element.tip.in("zh-CN"), "");
    EXPECT_EQ(rgb(255, 111, 0), 0x006FFFu) << "red in the lowest byte";
}

TEST(SkinElement, TablesAreBuiltFromThePictureLayout)
{
    constexpr std::array<res::Element, 2> buttons{{{89, {1, 1, 5, 5}}, {93, {10, 10, 20, 20}}}};
    constexpr std::array<res::Caption, 2> captions{{
        {{12, 12, 20, 20}, {"取消", "Cancel"}, 93}, // labels button 93
        {{30, 0, 60, 10}, {"标题", "Title"}, 188},
    }};
    std::vector<SkinElement> table(5);
    const std::size_t next = placeCaptions(table, placeButtons(table, 0, buttons), captions);
    EXPECT_EQ(next, 3u) << "a caption that labels a button takes no slot";
    EXPECT_EQ(table[1].identifier, 93);
    EXPECT_FALSE(table[1].textOnly);
    EXPECT_STREQ(table[1].label.in("en-US"), "Cancel");
    EXPECT_EQ(table[1].rectangle, (Rect{10, 10, 20, 20})) << "the button keeps its own rectangle";
    EXPECT_EQ(table[2].identifier, 188);
    EXPECT_TRUE(table[2].textOnly);
    EXPECT_STREQ(table[2].label.in("zh-CN"), "标题");
    EXPECT_FALSE(table[3].inUse());
}

} // namespace
} // namespace tr60
