/*
 * Checks which object a pointer hits and which events follow, in which order. Each Recorder
 * appends the events it takes to the vector behind g_log, which the fixture sets before a test and
 * clears after it. An event the hit object does not take can go up to a parent that does, so the
 * expected logs depend on the kinds given to each recorder. Pointer 0 is a mouse that can hover;
 * other ids are fingers, present from press to release. Button tests count clicks instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"

using namespace vk;

namespace {

// Points at the running test's log and is null between tests, when Note drops what it is given.
std::vector<std::string>* g_log = nullptr;

// Writes "<object>.<event>" for every pointer event of the kinds it takes.
class Recorder : public Component, public PointerHandler {
public:
    // Drag events are left out by default; a test that wants them has to set the mask itself, as
    // the drag methods below are already there.
    unsigned kinds = kPointerEnter | kPointerExit | kPointerDown | kPointerUp | kPointerClick | kPointerMove;
    // Runs inside the press event, after it is logged, so a test can change the scene in the
    // middle of delivery.
    std::function<void()> onDown;

    unsigned HandledPointerEvents() const override { return kinds; }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override {
        Note("down");
        if (onDown) onDown();
    }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& d) override { Note("click" + std::to_string(d.clickCount)); }
    void OnPointerMove(PointerEventData&) override { Note("move"); }
    void OnBeginDrag(PointerEventData&) override { Note("begindrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("enddrag"); }

private:
    void Note(const std::string& what) {
        if (g_log) g_log->push_back(gameObject().Name() + "." + what);
    }
};

using Log = std::vector<std::string>;

class PointerEventsTest : public test::UiTest {
protected:
    void SetUp() override { g_log = &log; }
    // The log belongs to the derived fixture and dies before the engine in its base. Clearing the
    // pointer here keeps an event during the engine's teardown from writing to a destroyed vector.
    void TearDown() override { g_log = nullptr; }
    // Hands over the entries and empties the log, so each expectation covers only what came after
    // the previous call.
    Log Take() {
        Log out = log;
        log.clear();
        return out;
    }
    // Canvas point to window pixels on the 1080 x 1920 screen (one unit per pixel).
    static glm::vec2 Px(float x, float y) { return {540 + x, 960 - y}; }

    Recorder& MakeRecorder(const std::string& name, Component& parent, glm::vec2 at, glm::vec2 size) {
        return MakeTarget(name, parent, at, size).gameObject().AddComponent<Recorder>();
    }
    Button& MakeButton(const std::string& name, Component& parent, glm::vec2 at, glm::vec2 size) {
        return MakeTarget(name, parent, at, size).gameObject().AddComponent<Button>();
    }
    Log log;
};

// Asks for the hit directly, with no frame and no pointer event, and turns a miss into "none" so
// that it can stand in a table of names.
std::string HitName(glm::vec2 screen) {
    GameObject* hit = EventSystem::Raycast(screen);
    return hit ? hit->Name() : "none";
}

TEST_F(PointerEventsTest, TheTopMostTargetIsHit) {
    Canvas& top = MakeCanvas("Top", 5);   // made first, drawn last
    Canvas& main = MakeCanvas("Main", 0);
    // Spans -200 to 200 on both axes. The front target covers only -100 to 100, so the points at
    // 150 test what lies outside it.
    RectTransform& back = MakeTarget("Back", main, {0, 0}, {400, 400});
    MakeTarget("Child", back, {150, 150}, {100, 100});
    MakeTarget("Front", main, {0, 0}, {200, 200});
    MakeTarget("Ghost", main, {0, 0}, {400, 400}).GetComponent<Image>()->raycastTarget = false;
    MakeTarget("Hidden", main, {0, 0}, {400, 400}).gameObject().SetActive(false);
    MakeTarget("Off", main, {0, 0}, {400, 400}).GetComponent<Image>()->SetEnabled(false);
    RectTransform& passGroup = MakeElement("PassGroup", main, {0, 0}, {1080, 1920});
    // The group sits on a parent with no graphic; the setting has to reach the image inside it.
    passGroup.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    MakeTarget("InPassGroup", passGroup, {0, 0}, {400, 400});
    MakeTarget("Popup", top, {-150, -150}, {100, 100});

    struct Case {
        glm::vec2 at;
        const char* hit;
    } cases[] = {
        {{0, 0}, "Front"},        // later sibling over earlier
        {{150, 150}, "Child"},    // child over its parent
        {{-150, 150}, "Back"},    // not a target, hidden, disabled or in a pass-through group above it
        {{-150, -150}, "Popup"},  // the canvas with the higher sort order wins
        {{400, 0}, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(HitName(Px(c.at.x, c.at.y)), c.hit) << c.at.x << ", " << c.at.y;
}

TEST_F(PointerEventsTest, AModalPanelBlocksWhatLiesUnderIt) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("Button", canvas, {0, 0}, {200, 100});
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    RectTransform& modal = MakeTarget("Modal", canvas, {0, 0}, {1080, 1920});
    modal.GetComponent<Image>()->color = Color(0, 0, 0, 0);   // invisible, still in the way

    // The panel has no click handler, yet the tap does not fall through: the button is its
    // sibling, not a parent the event could go up to.
    Tap(Px(0, 0));
    EXPECT_EQ(clicks, 0);
    auto& group = modal.gameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Tap(Px(0, 0));
    EXPECT_EQ(clicks, 1) << "a group that lets the pointer through";
    group.blocksRaycasts = true;
    modal.gameObject().SetActive(false);
    Tap(Px(0, 0));
    EXPECT_EQ(clicks, 2) << "the panel hidden";
}

TEST_F(PointerEventsTest, MouseAndTouchDeliverEnterDownUpClickExit) {
    Canvas& canvas = MakeCanvas();
    RectTransform& card = MakeElement("Card", canvas, {0, 0}, {300, 300});
    // The card has no graphic, so it cannot be hit itself. It gets events only through its label,
    // which covers 200 x 50 units in the middle.
    card.gameObject().AddComponent<Recorder>();
    MakeTarget("Label", card, {0, 0}, {200, 50});   // hit first; the events go up to the card

    // The mouse starts beside the label, so this adds nothing to the log and the next move counts
    // as entering.
    MoveTo(Px(-200, 0), 0);
    MoveTo(Px(0, 0), 0);
    Down(Px(0, 0), 0);
    Up(Px(0, 0), 0);
    // 10 units up is still on the label, which reaches 25 from the centre, so this is a move and
    // not an exit.
    MoveTo(Px(0, 10), 0);
    MoveTo(Px(400, 0), 0);
    EXPECT_EQ(Take(), (Log{"Card.enter", "Card.move", "Card.down", "Card.up", "Card.click1", "Card.move", "Card.exit"}));

    Tap(Px(0, 0), 3);   // a finger enters at its press and leaves at its release
    EXPECT_EQ(Take(), (Log{"Card.enter", "Card.down", "Card.up", "Card.click1", "Card.exit"}));
}

TEST_F(PointerEventsTest, QuickPressesOnOneObjectCountUp) {
    Canvas& canvas = MakeCanvas();
    MakeRecorder("A", canvas, {0, 0}, {100, 100}).kinds = kPointerClick;
    MakeRecorder("B", canvas, {300, 0}, {100, 100}).kinds = kPointerClick;
    Tap(Px(0, 0));
    Tap(Px(0, 0));
    Tap(Px(0, 0));
    // Each tap takes two frames of 0.02 seconds, so the first three are close together. Half a
    // second here makes the count start again at 1.
    Frame(0.5f);   // too long a pause
    Tap(Px(0, 0));
    Tap(Px(300, 0));   // another object starts its own count
    // Quick enough after the last tap on this object, but the press on the other one in between
    // has ended its count.
    Tap(Px(0, 0));
    EXPECT_EQ(Take(), (Log{"A.click1", "A.click2", "A.click3", "A.click1", "B.click1", "A.click1"}));
}

TEST_F(PointerEventsTest, AReleaseAwayFromThePressedObjectIsNoClick) {
    Canvas& canvas = MakeCanvas();
    MakeRecorder("A", canvas, {0, 0}, {100, 100}).kinds = kPointerDown | kPointerUp | kPointerClick;
    MakeRecorder("B", canvas, {300, 0}, {100, 100}).kinds = kPointerDown | kPointerUp | kPointerClick;
    Down(Px(0, 0));
    MoveTo(Px(300, 0));
    // The release is delivered to the object that was pressed. The one now under the pointer gets
    // neither an up nor a click, as it never had the press.
    Up(Px(300, 0));
    EXPECT_EQ(Take(), (Log{"A.down", "A.up"}));
}

TEST_F(PointerEventsTest, DragStartsPastTheThresholdAndEndsAfterTheRelease) {
    Canvas& canvas = MakeCanvas();
    MakeRecorder("Pad", canvas, {0, 0}, {400, 400}).kinds =
        kPointerDown | kPointerUp | kPointerClick | kBeginDrag | kDrag | kEndDrag;
    Down(Px(0, 0));
    MoveTo(Px(5, 0));
    EXPECT_EQ(Take(), (Log{"Pad.down"})) << "5 pixels is not yet a drag";
    // The drag begins and its first step is delivered in this same frame; the move to 40 adds the
    // second step.
    MoveTo(Px(20, 0));
    MoveTo(Px(40, 0));
    Up(Px(40, 0));
    // One object takes both press and drag and is still under the pointer at the release, so it
    // also gets its click. The end of the drag comes last.
    EXPECT_EQ(Take(), (Log{"Pad.begindrag", "Pad.drag", "Pad.drag", "Pad.up", "Pad.click1", "Pad.enddrag"}));
}

TEST_F(PointerEventsTest, ADragTakenByAParentEndsTheChildsPressWithoutAClick) {
    Canvas& canvas = MakeCanvas();
    Recorder& list = MakeRecorder("List", canvas, {0, 0}, {400, 400});
    // Takes drags but no presses, while the item inside takes presses but no drags, so the two go
    // to different objects.
    list.kinds = kBeginDrag | kDrag | kEndDrag;
    MakeRecorder("Item", list, {0, 0}, {100, 100}).kinds = kPointerDown | kPointerUp | kPointerClick;
    Down(Px(0, 0));
    // 30 pixels is past the drag threshold but still on the item, which reaches 50 from the
    // centre. The missing click is therefore due to the drag and not to where the finger is
    // lifted.
    MoveTo(Px(0, 30));
    Up(Px(0, 30));
    EXPECT_EQ(Take(), (Log{"Item.down", "List.begindrag", "Item.up", "List.drag", "List.enddrag"}));
}

TEST_F(PointerEventsTest, ClickHandlersRemovedDuringAClickStillRunForThatClick) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("Card", canvas, {0, 0}, {200, 200});
    Log calls;
    button.onClick.Add([&] {
        calls.push_back("first");
        // Empties the list while it is being called. The second handler is still expected to run
        // for this click, and the one added next has to wait for the following click.
        button.onClick.Clear();
        button.onClick.Add([&] { calls.push_back("added during the click"); });
    });
    button.onClick.Add([&] { calls.push_back("second"); });
    Tap(Px(0, 0));
    EXPECT_EQ(calls, (Log{"first", "second"}));
    Tap(Px(0, 0));
    EXPECT_EQ(calls, (Log{"first", "second", "added during the click"}));
}

TEST_F(PointerEventsTest, AButtonThatIsNotInteractableDoesNotClick) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeElement("Panel", canvas, {0, 0}, {600, 600});
    Button& button = MakeButton("Button", panel, {0, 0}, {200, 100});
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    button.interactable = false;
    Tap(Px(0, 0));
    EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);
    button.interactable = true;
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    // Set on the parent panel while the button's own flag is true, so the refusal can come only
    // from the group above it.
    group.interactable = false;
    Tap(Px(0, 0));
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    Tap(Px(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, AButtonTintsItsGraphicByState) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton("Button", canvas, {0, 0}, {200, 100});
    Graphic& g = *button.GetComponent<Graphic>();
    // The first frame lets the new state start its fade and the second finishes it, so colours can
    // be compared exactly. No pointer is queued in either, so a hover or press stays as it was.
    auto settled = [&] {
        Frame();
        Frame(0.2f);   // longer than the fade
        return g.Tint();
    };
    EXPECT_EQ(settled(), button.colors.normal);
    // Uses the mouse because it stays over the button after a release, which is what brings the
    // highlighted colour back. A finger would leave as it is lifted.
    MoveTo(Px(0, 0), 0);
    EXPECT_EQ(settled(), button.colors.highlighted);
    Down(Px(0, 0), 0);
    EXPECT_EQ(settled(), button.colors.pressed);
    Up(Px(0, 0), 0);
    EXPECT_EQ(settled(), button.colors.highlighted);
    MoveTo(Px(300, 0), 0);
    EXPECT_EQ(settled(), button.colors.normal);
    button.interactable = false;
    EXPECT_EQ(settled(), button.colors.disabled);
}

TEST_F(PointerEventsTest, AnObjectDestroyedByItsPressGetsNothingMore) {
    Canvas& canvas = MakeCanvas();
    Recorder& r = MakeRecorder("Doomed", canvas, {0, 0}, {100, 100});
    // Destroys the object from within its own press. The release that Tap sends next must then add
    // no up, click or exit to the log.
    r.onDown = [&] { Destroy(&r.gameObject()); };
    Tap(Px(0, 0));
    EXPECT_EQ(Take(), (Log{"Doomed.enter", "Doomed.down"}));
}

}  // namespace
