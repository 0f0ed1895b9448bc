// Displays over scene objects, as the battle's interface places them: damage numbers and health
// bars from the pool that follow their points and go back to it, the lagging health bar, and the
// "+ n" pops.
#include <set>
#include <string>

#include "DisplayWorld.h"
#include "content/scenes/battle_parts.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/TransformUtils.h"
#include "game/tween/TweenScale.h"
#include "game/ui/UIDamageNum.h"
#include "game/ui/UIDamageNumArea.h"
#include "game/ui/UIHealthBar.h"
#include "game/ui/UIHealthBarArea.h"
#include "game/ui/UIHealthBarHUD.h"
#include "game/ui/UIHudArea.h"
#include "game/ui/UIHudItem.h"
#include "game/ui/UISceneAnchor.h"

namespace ui_displays_test {
namespace {

// Fixture that registers the display templates and builds the battle's displays under the
// interface root. Tests ask an area for a number, a bar or a pop, step frames of 1/8 second, and
// read position, text and active state from the object they got. Pooled displays stay readable
// after they go back, because they are only switched off.
class AnchoredDisplays : public DisplayWorld {
protected:
    AnchoredDisplays() {
        content::battle::RegisterDisplayTemplates(engine);
        content::battle::BuildInterfaceDisplays(root->gameObject());
        numbers = game::FindTransform::FindChild(root->transform(), "Area Damage Numbers")
                      ->gameObject()
                      .GetComponent<game::UIDamageNumArea>();
    }

    // Reads the position from the RectTransform on the component's own object, so that object must
    // have one.
    static glm::vec2 Anchored(const vk::Component& c) {
        return c.gameObject().GetComponent<vk::RectTransform>()->anchoredPosition;
    }
    static std::string TextOf(const vk::Ref<vk::Text>& t) { return t->text; }

    game::UIDamageNumArea* numbers = nullptr;
};

// The camera looks along +z from the origin: a point straight ahead is the canvas centre.
constexpr glm::vec3 kAhead{0.0f, 0.0f, 10.0f};

TEST_F(AnchoredDisplays, ADamageNumberFliesOutOfItsPointSlowsDownAndGoesBackAfterOneSecond) {
    game::UIDamageNum* number = numbers->Add(120, kAhead, false);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(TextOf(number->text), "120");
    EXPECT_EQ(number->text->color, number->colorNormal);
    const glm::vec2 start = Anchored(*number);
    // The point straight ahead maps to the canvas centre, so the length of the position is the
    // distance from the point. It lies in a ring from radius.x to radius.y, with a little room for
    // rounding.
    EXPECT_LE(glm::length(start), number->radius.y + 0.001f);
    EXPECT_GE(glm::length(start), number->radius.x - 0.001f);
    const float speed = glm::length(number->Speed());
    EXPECT_GE(speed, number->emitSpeed.x - 0.001f);

    Run(0.5f);
    EXPECT_GT(glm::length(Anchored(*number) - start), 0.0f);
    EXPECT_LT(glm::length(number->Speed()), speed);
    EXPECT_TRUE(number->gameObject().ActiveSelf());
    // Four frames of 1/8 second ran before and four run here, which makes exactly one second.
    Run(0.5f);
    EXPECT_FALSE(number->gameObject().ActiveSelf());

    // The next number is the same copy, set anew.
    game::UIDamageNum* again = numbers->Add(7, kAhead, true);
    // The pool hands back the same object, so Add has to overwrite the text and colour left from
    // the last use: 120 in the normal colour becomes 7 in the critical one.
    EXPECT_EQ(again, number);
    EXPECT_EQ(TextOf(again->text), "7");
    EXPECT_EQ(again->text->color, again->colorCritical);
}

TEST_F(AnchoredDisplays, DamageNumbersStandStillWhileTheGameIsPaused) {
    game::UIDamageNum* number = numbers->Add(5, kAhead, false);
    const glm::vec2 start = Anchored(*number);
    vk::Time::SetTimeScale(0.0f);
    // Two seconds is twice a number's life. It survives because its life counts game time, which
    // stands still at scale 0.
    Run(2.0f);
    EXPECT_EQ(Anchored(*number), start);
    EXPECT_TRUE(number->gameObject().ActiveSelf());
    vk::Time::SetTimeScale(1.0f);
    Run(1.0f);
    EXPECT_FALSE(number->gameObject().ActiveSelf());
}

TEST_F(AnchoredDisplays, JitterKeepsTheShownNumberWithinItsShareOfTheDamage) {
    // A share of 0.1 of 100 allows 90 to 110, which is 21 whole numbers. Collecting the distinct
    // ones shows that the value really varies; a constant 100 would pass the range checks alone.
    std::set<int> shown;
    for (int i = 0; i < 200; ++i) {
        const int value = std::stoi(TextOf(numbers->Add(100, 0.1f, kAhead, false)->text));
        EXPECT_GE(value, 90);
        EXPECT_LE(value, 110);
        shown.insert(value);
    }
    EXPECT_GT(shown.size(), 5u);
}

TEST_F(AnchoredDisplays, AHealthBarFollowsItsTargetFadesOutAndGoesBackToThePool) {
    vk::GameObject& enemy = vk::GameObject::Create("Enemy");
    enemy.transform().SetPosition(kAhead);
    game::UIHealthBarHUD* bar = root->areaHealthBar->AddHealthBar(&enemy.transform(), {0.0f, 1.0f, 0.0f});
    ASSERT_NE(bar, nullptr);
    auto* anchor = bar->GetComponent<game::UISceneAnchor>();
    // The bar is placed during a frame, so one must pass before its position is read, here and
    // after the target moves.
    Frame();
    // The expected place is the target's position raised by the world offset, projected to the
    // canvas, then shifted by the anchor's own offset in canvas units.
    const glm::vec2 over = root->WorldToCanvas(kAhead + glm::vec3(0, 1, 0)) + anchor->uiOffset;
    EXPECT_EQ(Anchored(*bar), over);
    EXPECT_GT(over.y, 0.0f);

    enemy.transform().SetPosition(kAhead + glm::vec3(2, 0, 0));
    Frame();
    EXPECT_EQ(Anchored(*bar), root->WorldToCanvas(enemy.transform().Position() + glm::vec3(0, 1, 0)) + anchor->uiOffset);
    EXPECT_NE(Anchored(*bar).x, over.x);

    // Shown, it hides by itself showTime seconds later.
    bar->SetIsShowed(true);
    Run(bar->showTime);
    // At showTime the bar is still shown; it takes one more frame to hide it.
    EXPECT_TRUE(bar->IsShowed());
    Frame();
    EXPECT_FALSE(bar->IsShowed());

    // Destroy starts the return to the pool and deletes nothing, so the pointer stays usable. The
    // bar remains active until one frame before kReturnDelay and is off at the delay.
    bar->Destroy();
    Run(game::UIHealthBarHUD::kReturnDelay - kDt);
    EXPECT_TRUE(bar->gameObject().ActiveSelf());
    Frame();
    EXPECT_FALSE(bar->gameObject().ActiveSelf());

    // Reused for another target.
    vk::GameObject& other = vk::GameObject::Create("Other");
    EXPECT_EQ(root->areaHealthBar->AddHealthBar(&other.transform(), {}), bar);
    // The anchor fetched earlier belongs to the reused bar, so it must now name the new target and
    // not the enemy.
    EXPECT_EQ(anchor->target.Get(), &other.transform());
}

TEST_F(AnchoredDisplays, AnAnchorWithoutTargetStaysWhereItIs) {
    vk::GameObject& o = Make("Label");
    auto& anchor = o.AddComponent<game::UISceneAnchor>();
    o.GetComponent<vk::RectTransform>()->anchoredPosition = {12, 34};
    Run(0.5f);
    EXPECT_EQ(Anchored(anchor), glm::vec2(12, 34));
    vk::GameObject& gone = vk::GameObject::Create("Gone");
    anchor.target = &gone.transform();
    // A target destroyed while the anchor still refers to it counts as no target: the label keeps
    // its place and does not jump.
    vk::Destroy(&gone);
    Run(0.5f);
    EXPECT_EQ(Anchored(anchor), glm::vec2(12, 34));
}

TEST_F(AnchoredDisplays, TheHealthBarKeepsItsTrailAndPulsesOnlyOnALoss) {
    game::UIHealthBarHUD* bar = root->areaHealthBar->AddHealthBar(&root->transform(), {});
    vk::Slider* own = bar->GetComponent<vk::Slider>();
    auto* pulse = bar->marker->GetComponent<game::TweenScale>();
    auto markerScale = [&] { return bar->marker->transform().LocalScale().x; };

    // One write and what must be seen right after it: the bar's value, its own slider, the white
    // trailing slider, and whether the marker pulses.
    struct Case {
        float write, stored, slider, trail;
        bool pulses;
    };
    // The cases share one bar and build on each other, so their order matters. The trail starts at
    // the value before the write: 1 to 0.5 gives 1, and the last case falls from 1 to 0 and gives
    // 1 again.
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f, 1.0f, true},    // a loss: the trail holds the old value
        {0.5f, 0.5f, 0.5f, 0.5f, false},   // the same value: only the trail replays
        {1.2f, 1.0f, 1.0f, 0.5f, false},   // stored within 0..1, the slider clamps its own
        {-1.0f, 0.0f, 0.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        Run(1.0f);   // every tween settled
        ASSERT_FLOAT_EQ(markerScale(), pulse->valueIn.x);
        bar->SetValue(c.write);
        EXPECT_FLOAT_EQ(bar->Value(), c.stored) << c.write;
        EXPECT_FLOAT_EQ(own->Value(), c.slider) << c.write;
        EXPECT_FLOAT_EQ(bar->sliderWhite->Value(), c.trail) << c.write;
        // No frame has run since the write, so a pulse that has just begun sits exactly at
        // valueOut, while an untouched marker is still at valueIn. That is why a plain comparison
        // works.
        EXPECT_EQ(markerScale() == pulse->valueOut.x, c.pulses) << c.write;
    }
}

TEST_F(AnchoredDisplays, APopShowsItsValueAtItsPointPlaysItsStepsAndRemovesItself) {
    game::UIHudItem* pop = root->areaHud->Add(25, {0.0f, 0.0f}, game::UIHudArea::Type::AddPoint);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(TextOf(pop->text), "+ 25");
    EXPECT_EQ(pop->Point(), 25);
    EXPECT_EQ(Anchored(*pop), root->WorldToCanvas(glm::vec3(0.0f)));
    // The pop removes itself, so this reference is what tells whether it still exists; the raw
    // pointer must not be used after that.
    vk::Ref<game::UIHudItem> alive(pop);

    float total = 0.0f;
    // Added up now, since the steps cannot be read once the pop is gone.
    for (const auto& step : pop->stepInfos) total += step.time;
    // The steps wait in real time: a pause does not hold the pop.
    vk::Time::SetTimeScale(0.0f);
    Run(total - kDt);
    EXPECT_TRUE(alive);
    // The first run ends one frame before the total and this one goes one frame past it, so the
    // removal must fall within those two frames.
    Run(2 * kDt);
    EXPECT_FALSE(alive);
}

TEST_F(AnchoredDisplays, APopOfATypeWithoutTemplateShowsNothing) {
    root->areaHud->prefabInfos.clear();
    EXPECT_EQ(root->areaHud->Add(1, {0.0f, 0.0f}, game::UIHudArea::Type::AddPoint), nullptr);
    // A refused pop must not leave an empty object behind in the area either.
    EXPECT_EQ(root->areaHud->transform().Children().size(), 0u);
}

}  // namespace
}  // namespace ui_displays_test
