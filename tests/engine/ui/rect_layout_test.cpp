/*
 * Checks rectangle placement, canvas scaling and layout groups against positions worked out by
 * hand. A test builds a small tree of elements under a canvas, writes anchors, sizes or group
 * settings into their fields, and reads the resulting geometry back. Plain rectangles are read
 * right after the writes, while children of a group are read after the group has run, through a
 * direct Rebuild or a Frame. Parent coordinates start at the centre with y up; screen points count
 * pixels down from the top.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

using namespace vk;

namespace {

constexpr float kEps = 1e-3f;

void ExpectVec(glm::vec2 got, glm::vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
}

// Corners of an element's rectangle in its parent's space (no rotation or scale involved).
void CornersInParent(RectTransform& rt, glm::vec2& lo, glm::vec2& hi) {
    Rect r = rt.GetRect();
    lo = ui::Apply(rt.LocalToParent(), r.Min());
    hi = ui::Apply(rt.LocalToParent(), r.Max());
}

class RectLayoutTest : public test::UiTest {
protected:
    // Built on first use and then shared, so the elements of a looped test hang under one parent.
    // The fixture object is new for each test, which brings parent_ back to null. Expected values
    // rely on this size: the edges lie at x = ±500 and y = ±250.
    RectTransform& Parent() {
        if (!parent_) parent_ = &MakeElement("Parent", MakeCanvas(), {0, 0}, {1000, 500});
        return *parent_;
    }
    RectTransform* parent_ = nullptr;
};

struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 lo, hi;   // corners in the 1000 x 500 parent, whose centre is (0, 0)
};

TEST_F(RectLayoutTest, AnchorsPivotAndPositionPlaceTheRectangle) {
    // Size is the span between the anchors plus sizeDelta, and position moves the pivot away from
    // the anchor point. Right-side row: the anchors sit at x = 500 and span 500 in height, so the
    // size is 60 x 500; the pivot on the right edge goes to 500 - 5 = 495 and the left edge to
    // 435.
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25}, {50, 25}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-490, -230}, {-390, -180}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {390, 180}, {490, 230}},
        {"upper-left, pivot at its top-left", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100}, {-500, 150}, {-300, 250}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-490, -230}, {490, 230}},
        {"stretched across, pivot on top", {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 0}, {0, 80}, {-500, -80}, {500, 0}},
        {"stretched up the right side", {1, 0}, {1, 1}, {1, 0.5f}, {-5, 0}, {60, 0}, {435, -250}, {495, 250}},
    };
    for (const auto& c : cases) {
        RectTransform& rt = MakeElement(c.name, Parent(), c.position, c.sizeDelta);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        glm::vec2 lo, hi;
        CornersInParent(rt, lo, hi);
        ExpectVec(lo, c.lo, std::string(c.name) + " lower-left");
        ExpectVec(hi, c.hi, std::string(c.name) + " upper-right");
        ExpectVec(rt.Size(), c.hi - c.lo, std::string(c.name) + " size");
    }
}

TEST_F(RectLayoutTest, OffsetsMoveTheEdgesOfAStretchedElement) {
    RectTransform& rt = MakeElement("Panel", Parent(), {0, 0}, {0, 0});
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.25f, 0.75f};
    rt.SetOffsetMin({10, 20});
    // Setting one offset must leave the opposite edge alone, so the first is read back after the
    // second is set. The edges end at -500 + 10 = -490 and 500 - 30 = 470.
    rt.SetOffsetMax({-30, -40});
    ExpectVec(rt.OffsetMin(), {10, 20}, "offset min");
    ExpectVec(rt.OffsetMax(), {-30, -40}, "offset max");
    glm::vec2 lo, hi;
    CornersInParent(rt, lo, hi);
    ExpectVec(lo, {-490, -230}, "lower-left");
    ExpectVec(hi, {470, 210}, "upper-right");

    rt.SetWidth(300);   // keeps the anchors, changes only the size beyond them
    EXPECT_NEAR(rt.Size().x, 300, kEps);
    EXPECT_EQ(rt.anchorMax.x, 1.0f);
}

struct ScalerCase {
    glm::vec2 screen;
    float match;
    float scale;
    glm::vec2 size;
    Canvas::ScaleMode mode = Canvas::ScaleMode::MatchWidthOrHeight;
};

TEST_F(RectLayoutTest, CanvasScalesFromTheReferenceResolution) {
    // In matching mode the two screen-to-reference ratios are blended as a geometric mean: 2160 /
    // 1080 = 2 and 1920 / 1920 = 1 give sqrt(2) at match 0.5. Expand takes the smaller ratio
    // whatever the match is: 1280 x 720 gives min(1.185, 0.375) = 0.375. The canvas size is the
    // screen divided by the scale.
    const ScalerCase cases[] = {
        {{1080, 1920}, 0.0f, 1.0f, {1080, 1920}},
        {{540, 960}, 0.0f, 0.5f, {1080, 1920}},
        {{1080, 1080}, 0.0f, 1.0f, {1080, 1080}},
        {{1080, 1080}, 1.0f, 0.5625f, {1920, 1920}},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f), {2160 / std::sqrt(2.0f), 1920 / std::sqrt(2.0f)}},
        // Expand: the whole reference rectangle on screen, the canvas longer along the screen.
        {{540, 960}, 0.0f, 0.5f, {1080, 1920}, Canvas::ScaleMode::Expand},
        {{1280, 720}, 0.0f, 0.375f, {1280 / 0.375f, 1920}, Canvas::ScaleMode::Expand},
        {{1080, 2340}, 1.0f, 1.0f, {1080, 2340}, Canvas::ScaleMode::Expand},
        {{360, 360}, 0.5f, 0.1875f, {1920, 1920}, Canvas::ScaleMode::Expand},
    };
    Canvas& canvas = MakeCanvas();
    for (const auto& c : cases) {
        SetScreen(glm::ivec2(c.screen));
        canvas.matchWidthOrHeight = c.match;
        canvas.scaleMode = c.mode;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, kEps) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        ExpectVec(canvas.Size(), c.size, "canvas size");
    }
}

TEST_F(RectLayoutTest, ScreenPointsMapIntoATurnedAndScaledElement) {
    // Screen 540 x 960: half the reference, so one interface unit is half a pixel.
    SetScreen({540, 960});
    RectTransform& rt = MakeElement("Turned", MakeCanvas(), {100, 0}, {100, 50});
    rt.transform().SetLocalEulerAngles({0, 0, 90});
    rt.transform().SetLocalScale({2, 2, 1});
    // Local (10, 0) -> turned (0, 10) -> scaled (0, 20) -> canvas (100, 20) -> pixels (320, 470).
    glm::vec2 local;
    ASSERT_TRUE(rt.ScreenPointToLocalPoint({320, 470}, local));
    ExpectVec(local, {10, 0}, "local point");
    ExpectVec(rt.LocalToScreenPoint({10, 0}), {320, 470}, "back to the screen");
    EXPECT_TRUE(rt.ContainsScreenPoint({320, 470}));
    // Local (0, 40) lies above the 50-unit-high rectangle: canvas (20, 0), pixels (280, 480).
    EXPECT_FALSE(rt.ContainsScreenPoint({280, 480}));

    // A zero x scale squashes the local x axis to a point, so the transform has no inverse and the
    // call must report failure.
    rt.transform().SetLocalScale({0, 2, 1});
    EXPECT_FALSE(rt.ScreenPointToLocalPoint({320, 470}, local)) << "an element scaled flat has no inside";
}

TEST_F(RectLayoutTest, SettingTheLocalPositionMovesThePivotThere) {
    RectTransform& rt = MakeElement("Knob", Parent(), {0, 0}, {40, 40}, {0, 0});
    rt.pivot = {0, 1};
    // The lower-left anchor lies at (-500, -250) in the parent, so the pivot reaches (12, -34)
    // with an anchored position of (12 + 500, -34 + 250) = (512, 216). The 40 x 40 size plays no
    // part in that sum.
    rt.SetLocalPosition({12, -34});
    ExpectVec(rt.LocalPosition(), {12, -34}, "pivot");
    ExpectVec(rt.anchoredPosition, {512, 216}, "anchored position from the lower-left anchor");
}

struct RowCase {
    const char* name;
    Alignment alignment;
    bool childScale;
    glm::vec2 centreA, centreB;
};

TEST_F(RectLayoutTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAlignmentAndScale) {
    // A 600 x 200 row (centred, so its corners are (-300, -100) and (300, 100)) holding a
    // 100 x 50 child and a 200 x 80 child scaled to half.
    const RowCase cases[] = {
        {"upper left, scale ignored", Alignment::UpperLeft, false, {-240, 70}, {-80, 55}},
        {"upper left, scale counted", Alignment::UpperLeft, true, {-240, 70}, {-130, 75}},
        {"middle centre, scale counted", Alignment::MiddleCenter, true, {-60, 5}, {50, 5}},
        {"lower right, scale ignored", Alignment::LowerRight, false, {20, -60}, {180, -45}},
    };
    for (const auto& c : cases) {
        RectTransform& group = MakeElement(c.name, MakeCanvas(), {0, 0}, {600, 200});
        auto& row = group.gameObject().AddComponent<HorizontalLayoutGroup>();
        // Order is left, right, top, bottom. Centred with scale counted, 570 units are free inside
        // the padding and the children take 100 + 10 + 100 = 210; half of the remaining 360 puts
        // A's left edge at -300 + 10 + 180 = -110 and its centre at -60.
        row.padding = {10, 20, 5, 15};
        row.spacing = 10;
        row.childAlignment = c.alignment;
        row.childScaleWidth = row.childScaleHeight = c.childScale;
        RectTransform& a = MakeElement("A", group, {0, 0}, {100, 50});
        RectTransform& b = MakeElement("B", group, {0, 0}, {200, 80});
        b.transform().SetLocalScale({0.5f, 0.5f, 1});
        // An inactive child must take no room: counted in, its 500 units would push the centred
        // and right-aligned rows aside.
        RectTransform& hidden = MakeElement("Hidden", group, {0, 0}, {500, 500});
        hidden.gameObject().SetActive(false);
        row.Rebuild();
        ExpectVec(a.LocalPosition(), c.centreA, std::string(c.name) + ": A");
        ExpectVec(b.LocalPosition(), c.centreB, std::string(c.name) + ": B");
        // Scale counts only towards the room B takes (100 x 40 instead of 200 x 80) and is not
        // written into its size.
        ExpectVec(b.Size(), {200, 80}, std::string(c.name) + ": B keeps its size");
    }
}

TEST_F(RectLayoutTest, VerticalGroupStacksChildrenDownwards) {
    RectTransform& group = MakeElement("Column", MakeCanvas(), {0, 0}, {600, 200});
    auto& column = group.gameObject().AddComponent<VerticalLayoutGroup>();
    column.spacing = 10;
    column.childAlignment = Alignment::UpperCenter;
    RectTransform& a = MakeElement("A", group, {0, 0}, {100, 50});
    RectTransform& b = MakeElement("B", group, {0, 0}, {200, 80});
    column.Rebuild();
    // A hangs from the top edge at 100, so its centre is 100 - 25 = 75. B starts 10 below A's
    // lower edge, at 40, and has its centre at 40 - 40 = 0.
    ExpectVec(a.LocalPosition(), {0, 75}, "A");
    ExpectVec(b.LocalPosition(), {0, 0}, "B");

    // A rebuild takes a resized child into account at once, without waiting for a frame.
    a.sizeDelta.y = 100;
    column.Rebuild();
    ExpectVec(b.LocalPosition(), {0, -50}, "B after A grew");
}

TEST_F(RectLayoutTest, GridFillsRowsOfCells) {
    RectTransform& group = MakeElement("Grid", MakeCanvas(), {0, 0}, {600, 400});
    auto& grid = group.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {10, 10};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    std::vector<RectTransform*> cells;
    // Created at 30 x 30 so that a later 100 x 100 proves the grid sets the size, unlike the row,
    // which keeps it.
    for (int i = 0; i < 5; ++i) cells.push_back(&MakeElement("Cell" + std::to_string(i), group, {0, 0}, {30, 30}));
    grid.Rebuild();
    ExpectVec(cells[0]->LocalPosition(), {-250, 150}, "first cell");
    ExpectVec(cells[1]->LocalPosition(), {-140, 150}, "second cell, same row");
    ExpectVec(cells[4]->LocalPosition(), {-250, -70}, "fifth cell, third row");
    ExpectVec(cells[4]->Size(), {100, 100}, "cells take the cell size");

    grid.constraint = GridLayoutGroup::Constraint::Flexible;   // 600 wide: five 100-unit cells fit
    grid.childAlignment = Alignment::UpperCenter;
    grid.Rebuild();
    // Five cells and four gaps take 540 of the 600 units; a sixth would need 650. Centred, the row
    // starts at -270, and the fifth cell's centre is -270 + 4 * 110 + 50 = 220.
    ExpectVec(cells[4]->LocalPosition(), {220, 150}, "flexible grid puts all five in one centred row");
}

TEST_F(RectLayoutTest, EveryActiveGroupIsLaidOutEachFrame) {
    RectTransform& group = MakeElement("Row", MakeCanvas(), {0, 0}, {600, 200});
    group.gameObject().AddComponent<HorizontalLayoutGroup>();
    RectTransform& a = MakeElement("A", group, {0, 0}, {100, 50});
    RectTransform& b = MakeElement("B", group, {0, 0}, {100, 50});
    Frame();
    ExpectVec(b.LocalPosition(), {-150, 75}, "B after the first frame");
    a.sizeDelta.x = 300;
    Frame();
    ExpectVec(b.LocalPosition(), {50, 75}, "B after A grew");
}

TEST_F(RectLayoutTest, GroupSwitchedOffLeavesChildrenAndSwitchedBackOnArrangesThem) {
    RectTransform& group = MakeElement("Row", MakeCanvas(), {0, 0}, {600, 200});
    auto& row = group.gameObject().AddComponent<HorizontalLayoutGroup>();
    RectTransform& a = MakeElement("A", group, {0, 0}, {100, 50});
    RectTransform& b = MakeElement("B", group, {0, 0}, {100, 50});
    Frame();
    row.SetEnabled(false);
    // Both changes are made while the row is off: if the group still ran, it would overwrite the
    // (7, 7) given to B.
    a.sizeDelta.x = 300;
    b.anchoredPosition = {7, 7};
    Frame();
    ExpectVec(b.anchoredPosition, {7, 7}, "B while no group is on");
    group.gameObject().SetActive(false);
    row.SetEnabled(true);
    Frame();
    ExpectVec(b.anchoredPosition, {7, 7}, "B while the group's object is off");
    group.gameObject().SetActive(true);
    // The resize made while the row was off takes effect now: -300 + 300 + 50 = 50.
    Frame();
    ExpectVec(b.LocalPosition(), {50, 75}, "B with the group back on");
}

}  // namespace
