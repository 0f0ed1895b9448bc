// The interface kit: pages that come in and go out in real time, the interface root's options
// swap and world-to-canvas, buttons, switch buttons, the value selector and the switch look.
#include <gmock/gmock.h>

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/services/EventBus.h"
#include "engine/services/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/tween/TweenColor.h"
#include "game/tween/TweenPosition.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIButtonSelector.h"
#include "game/ui/UIButtonSwitch.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIPage.h"
#include "game/ui/UISwitch.h"

namespace ui_test {
namespace {

// Exercises the kit's components one at a time on elements built by hand, in an engine to which
// the fixture adds the tween system but no input system. Clicks are therefore delivered by calling
// the pointer handlers directly. Pages answer through their handlers and State, controls through
// local handlers and the event bus, where Heard records what each emit carried. Delays are crossed
// by stepping frames of 1/64 s, a length that is exact in binary, so sums of frames carry no
// rounding.
constexpr float kStep = 1.0f / 64.0f;

class Kit : public ::testing::Test {
protected:
    Kit() { engine.AddSystem<vk::TweenSystem>(); }
    // The time scale is static and outlives the fixture. A test that leaves it at 0 would
    // otherwise freeze game time for the next one.
    ~Kit() override { vk::Time::SetTimeScale(1.0f); }

    void Run(float seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest frame: 0.25 s gives 16 frames,
        // and 0.1 s gives 6.4, so 6.
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) engine.Frame(kStep);
    }
    vk::GameObject& Element(const std::string& name, vk::Transform* parent = nullptr) {
        vk::GameObject& o = vk::GameObject::Create(name, parent);
        o.AddComponent<vk::RectTransform>();
        return o;
    }
    // Counts the emits of a bus name and keeps the data slot each one carried.
    std::vector<std::string>& Heard(const char* name, const vk::Object& owner) {
        // A std::map does not move its entries, so the reference captured by the listener stays
        // valid when further names are added.
        std::vector<std::string>& heard = bus[name];
        // The string is read inside the listener, while the slot still holds what this emit
        // carried. The lambda keeps the name's pointer and not its characters, so the name must
        // outlive the listener, as a literal does.
        vk::EventBus::Listen(name, "", &owner, [&heard, name] { heard.push_back(vk::EventBus::GetString(name)); });
        return heard;
    }

    vk::Engine engine;
    std::map<std::string, std::vector<std::string>> bus;
};

// Pages ------------------------------------------------------------------------------------

class KitPage : public Kit {
protected:
    KitPage() {
        page = &Element("Page").AddComponent<game::UIPage>();
        page->onIn.Add([this] { ++ins; });
        page->onOut.Add([this] { ++outs; });
    }
    game::UIPage* page = nullptr;
    // These count handler runs, which is not the same as the page's state: triggerInOnStart raises
    // ins while State stays false.
    int ins = 0, outs = 0;
};

TEST_F(KitPage, ComeInAfterTheirDelayInRealTimeEvenWhilePaused) {
    page->delayIn = 0.5f;
    vk::Time::SetTimeScale(0.0f);
    page->In();
    Run(0.25f);
    EXPECT_EQ(ins, 0);
    // State follows the end of the delay, not the call to In.
    EXPECT_FALSE(page->State());
    Run(0.5f);
    EXPECT_EQ(ins, 1);
    EXPECT_TRUE(page->State());
}

TEST_F(KitPage, TheLastCallWins) {
    page->delayIn = 0.5f;
    page->In();
    Run(0.25f);
    page->Out();
    // Carries the clock to 1.25 s, well past the 0.5 s at which the cancelled sequence would have
    // come in.
    Run(1.0f);
    EXPECT_EQ(ins, 0) << "the pending in-sequence was cancelled";
    EXPECT_EQ(outs, 1);
    EXPECT_FALSE(page->State());
}

TEST_F(KitPage, HideAfterGoingOutUnlessCalledInMeanwhile) {
    page->disactiveWhenOut = true;
    page->delayDisactive = 1.0f;
    page->Out();
    // The hide is due 1 s after Out, so 1.5 s covers it.
    Run(1.5f);
    EXPECT_FALSE(page->gameObject().ActiveSelf());

    // The page is inactive at this point. This flag makes In switch its object on again, and at
    // once, with no frame in between.
    page->activeWhenIn = true;
    page->In();
    EXPECT_TRUE(page->gameObject().ActiveSelf()) << "shown at once";
    page->Out();
    Run(0.5f);
    page->In();
    // The clock reaches 2 s after the second Out, whose hide was due at 1 s. Had In left it
    // pending, the page would be gone.
    Run(1.5f);
    EXPECT_TRUE(page->gameObject().ActiveSelf()) << "the hide was cancelled";
    EXPECT_TRUE(page->State());
}

TEST_F(KitPage, TriggerInOnStartRunsOnlyTheHandlers) {
    page->triggerInOnStart = true;
    // A delay far longer than the single frame that follows shows that the handlers run without
    // going through In and its wait.
    page->delayIn = 5.0f;
    engine.Frame(kStep);
    EXPECT_EQ(ins, 1);
    EXPECT_FALSE(page->State());
}

// Interface root ---------------------------------------------------------------------------

TEST_F(Kit, RootSwapsGameAndOptionsPagesOnTheBusAndForgetsThemWhenDestroyed) {
    vk::GameObject& rootObject = Element("Interface");
    rootObject.GetComponent<vk::RectTransform>()->sizeDelta = {1000.0f, 2000.0f};
    auto& root = rootObject.AddComponent<game::UIGame>();
    auto& game = Element("Game", &rootObject.transform()).AddComponent<game::UIPage>();
    auto& options = Element("Options", &rootObject.transform()).AddComponent<game::UIPage>();
    root.pageGame = &game;
    root.pageOptions = &options;
    // The instance is set as soon as the component is added, before any frame.
    EXPECT_EQ(game::UIGame::instance.Get(), &root);

    game.In();
    Run(0.1f);
    vk::EventBus::Emit(game::Events::UI_OPTIONS_OPEN);
    Run(0.1f);
    EXPECT_FALSE(game.State());
    EXPECT_TRUE(options.State());
    vk::EventBus::Emit(game::Events::UI_OPTIONS_CLOSE);
    Run(0.1f);
    EXPECT_TRUE(game.State());
    EXPECT_FALSE(options.State());

    vk::Destroy(&rootObject);
    // The destruction is given a frame to take effect before the handle and the listeners are
    // checked.
    engine.Frame(kStep);
    EXPECT_FALSE(game::UIGame::instance);
    EXPECT_EQ(vk::EventBus::ListenerCount(game::Events::UI_OPTIONS_OPEN), 0);
    vk::EventBus::Emit(game::Events::UI_OPTIONS_OPEN);   // reaches nothing
}

TEST_F(Kit, WorldToCanvasIsRelativeToTheCentreOfTheRoot) {
    vk::GameObject& cam = vk::GameObject::Create("Camera");
    // The root is given no camera of its own here. The tag marks this one as the main camera.
    cam.SetTag("MainCamera");
    cam.AddComponent<vk::Camera>();
    vk::GameObject& rootObject = Element("Interface");
    rootObject.GetComponent<vk::RectTransform>()->sizeDelta = {1000.0f, 2000.0f};
    auto& root = rootObject.AddComponent<game::UIGame>();
    engine.Frame(kStep);

    // The camera stands untouched at the origin, so a point straight ahead on +z must land on the
    // root's centre, which is (0, 0) and not a corner.
    const glm::vec2 ahead = root.WorldToCanvas(glm::vec3(0.0f, 0.0f, 10.0f));
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-3f);
    const glm::vec2 up = root.WorldToCanvas(glm::vec3(0.0f, 1.0f, 10.0f));
    // Canvas y grows upwards, like world y.
    EXPECT_GT(up.y, 0.0f);

    const vk::Rect box = root.WorldToCanvas(game::WorldBounds{{0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}});
    EXPECT_LT(box.Min().x, 0.0f);
    EXPECT_GT(box.Max().x, 0.0f);
    EXPECT_NEAR(box.Min().x, -box.Max().x, 1e-3f) << "symmetric about the centre";
}

// Controls ---------------------------------------------------------------------------------

vk::PointerEventData Press(int clickCount = 1) {
    // The click count is the one field set, because the tests call the handlers themselves and no
    // hit test comes first.
    vk::PointerEventData data;
    data.clickCount = clickCount;
    return data;
}

TEST_F(Kit, ButtonEmitsItsNameOnClickAndRunsTheDoubleClickHandlers) {
    vk::GameObject& o = Element("Button");
    auto& button = o.AddComponent<game::UIButton>();
    button.eventName = "test_button";
    int downs = 0, doubles = 0;
    button.PointerDown.Add([&] { ++downs; });
    button.PointerClickDouble.Add([&] { ++doubles; });
    auto& heard = Heard("test_button", o);

    auto data = Press();
    button.OnPointerDown(data);
    EXPECT_TRUE(heard.empty()) << "a button speaks at the click";
    button.OnPointerClick(data);
    auto twice = Press(2);
    // A click with count 2 still emits the name as well as running the double handlers, hence two
    // emits but one double. No second press was delivered, so downs stays at 1.
    button.OnPointerClick(twice);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(doubles, 1);
}

TEST_F(Kit, SwitchFlipsAtPointerDownAndSpeaksTwicePerTap) {
    vk::GameObject& o = Element("Switch");
    auto& sw = o.AddComponent<game::UIButtonSwitch>();
    sw.eventName = "test_switch";
    int ons = 0, offs = 0;
    sw.On.Add([&] { ++ons; });
    sw.Off.Add([&] { ++offs; });
    auto& heard = Heard("test_switch", o);

    auto data = Press();
    sw.OnPointerDown(data);
    EXPECT_TRUE(sw.State());
    EXPECT_EQ(ons, 1);
    sw.OnPointerClick(data);
    // One emit comes from the press and one from the click, both with the state set at the press.
    // The click does not flip it back.
    EXPECT_THAT(heard, ::testing::ElementsAre("true", "true"));

    sw.OnPointerDown(data);
    sw.OnPointerClick(data);
    EXPECT_FALSE(sw.State());
    EXPECT_EQ(offs, 1);
    EXPECT_EQ(heard.back(), "false");

    sw.SetState(false);
    EXPECT_EQ(offs, 2) << "writing the same state runs its handlers again";
    // Two taps gave two emits each, and SetState added none.
    EXPECT_EQ(heard.size(), 4u) << "a write says nothing on the bus";
}

TEST_F(Kit, SwitchWithoutANameWorksLocally) {
    vk::GameObject& o = Element("Switch");
    // No eventName is set, so the press and the click must both cope with an empty name.
    auto& sw = o.AddComponent<game::UIButtonSwitch>();
    auto data = Press();
    sw.OnPointerDown(data);
    sw.OnPointerClick(data);
    EXPECT_TRUE(sw.State());
}

TEST_F(Kit, SelectorWrapsAndShowsTheEntryInCapitals) {
    vk::GameObject& o = Element("Selector");
    auto& label = Element("Value", &o.transform()).AddComponent<vk::Text>();
    auto& selector = o.AddComponent<game::UIButtonSelector>();
    selector.values = {"Low", "Medium", "High", "Ultra"};
    selector.textValue = &label;
    selector.eventName = game::Events::UI_BUTTON_SELECTOR_QUALITY;
    auto& heard = Heard(game::Events::UI_BUTTON_SELECTOR_QUALITY, o);

    selector.SetIndex(3);
    EXPECT_EQ(label.text, "ULTRA");
    auto data = Press();
    selector.OnPointerClick(data);
    EXPECT_EQ(selector.Index(), 0);
    EXPECT_EQ(selector.Value(), "Low");
    EXPECT_EQ(label.text, "LOW");
    // SetIndex(3) above left no entry: the bus hears the click but not the write.
    EXPECT_THAT(heard, ::testing::ElementsAre("Low"));

    // Indices wrap both ways over the four values: -1 becomes 3, 5 becomes 1, and -6 becomes 2.
    // The remainder of -6 by 4 is -2 in C++, so a plain % would not be enough.
    const std::pair<int, const char*> writes[] = {{-1, "Ultra"}, {5, "Medium"}, {-6, "High"}};
    for (const auto& [index, value] : writes) {
        selector.SetIndex(index);
        EXPECT_EQ(selector.Value(), value) << index;
    }
    selector.SetValue("Epic");
    EXPECT_EQ(selector.Value(), "High") << "an unknown value changes nothing";
    EXPECT_EQ(label.text, "HIGH");
    selector.SetValue("Medium");
    // Medium sits at position 1, so a write by value moves the index along with it.
    EXPECT_EQ(selector.Index(), 1);
}

TEST_F(Kit, SelectorShowsItsLabelsAndSendsItsValues) {
    vk::GameObject& o = Element("Selector");
    auto& label = Element("Value", &o.transform()).AddComponent<vk::Text>();
    auto& selector = o.AddComponent<game::UIButtonSelector>();
    selector.values = {"Low", "Medium", "High"};
    selector.labels = {"低", "中"};   // one short: the last value shows itself
    selector.textValue = &label;
    selector.eventName = game::Events::UI_BUTTON_SELECTOR_QUALITY;
    auto& heard = Heard(game::Events::UI_BUTTON_SELECTOR_QUALITY, o);

    selector.SetValue("Medium");
    EXPECT_EQ(label.text, "中");
    auto data = Press();
    selector.OnPointerClick(data);
    // Index 2 lies past the two labels, so the value itself is shown, in capitals.
    EXPECT_EQ(label.text, "HIGH");
    selector.OnPointerClick(data);
    EXPECT_EQ(label.text, "低");
    // The click from the last entry wraps to index 0 and sends Low. The SetValue at the start is
    // not among the entries.
    EXPECT_THAT(heard, ::testing::ElementsAre("High", "Low")) << "the bus hears the values, not the labels";
}

TEST_F(Kit, SwitchLookMovesTheKnobAndLightsTheMatchingWord) {
    vk::GameObject& o = Element("Look");
    auto& knob = Element("Knob", &o.transform()).AddComponent<game::TweenPosition>();
    auto& on = Element("On", &o.transform()).AddComponent<game::TweenColor>();
    auto& off = Element("Off", &o.transform()).AddComponent<game::TweenColor>();
    auto& look = o.AddComponent<game::UISwitch>();
    look.indicator = &knob;
    look.textOn = &on;
    look.textOff = &off;
    engine.Frame(kStep);
    // On comes first and off second, so each tween is seen going both ways. No frame runs before
    // the checks: a tween's State tells where it was sent, not whether it has arrived.
    for (bool state : {true, false}) {
        look.SetState(state);
        EXPECT_EQ(look.State(), state);
        EXPECT_EQ(knob.State(), state);
        EXPECT_EQ(on.State(), state);
        EXPECT_EQ(off.State(), !state);
    }
}

}  // namespace
}  // namespace ui_test
