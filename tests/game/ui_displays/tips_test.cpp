// The pop-tip stack and the notification banner as the battle's interface places them, in game
// time; and the counters.
#include <cmath>
#include <string>
#include <vector>

#include "DisplayWorld.h"
#include "content/scenes/battle_parts.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/tween/TweenAlpha.h"
#include "game/tween/TweenScale.h"
#include "game/tween/TweenSize.h"
#include "game/ui/UICounter.h"
#include "game/ui/UILifeCounter.h"
#include "game/ui/UINotification.h"
#include "game/ui/UIPopTip.h"
#include "game/ui/UIPopTipItem.h"

namespace ui_displays_test {
namespace {

// Builds the battle's tip stack, banner and counters in a headless world and steps them frame by
// frame. Tips are queued with AddPureText or Add, released on a timer of whole frames, pushed
// along as newer ones arrive, and moved to an idle list when they leave. The banner tests follow
// three tweens through one Show, and a second fixture further down checks the number displays. The
// time scale is shared by the process, so a test that sets it to zero sets it back to one before
// it goes on.
class Tips : public DisplayWorld {
protected:
    Tips() {
        content::battle::RegisterDisplayTemplates(engine);
        content::battle::BuildInterfaceDisplays(root->gameObject());
        tips = root->popTip.Get();
        banner = root->notification.Get();
    }

    // Frames from one release to the next: the release timer runs in whole frames.
    int ReleaseFrames() const { return int(std::ceil(tips->addTime / kDt - 1e-4f)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Valid from one release to the next. Counting in frames avoids an off-by-one where addTime is
    // not an exact multiple of kDt; with addTime set to 2 * kDt this advances two frames.
    void NextRelease() { Frames(ReleaseFrames()); }
    // Gives the steps in the order of the list, which runs from the oldest tip to the newest.
    static std::vector<int> Steps(const std::vector<game::UIPopTipItem*>& items) {
        std::vector<int> steps;
        for (auto* i : items) steps.push_back(i->step);
        return steps;
    }
    static std::string TextOf(const game::UIPopTipItem* item) { return item->text->text; }

    game::UIPopTip* tips = nullptr;
    game::UINotification* banner = nullptr;
};

TEST_F(Tips, TipsAddedTogetherAreReleasedOneAtATimeAndPushTheOlderOnesOn) {
    // The steps expected below depend on this size. A tip enters at step 1 and with four entries
    // its last step is 3, so at most steps 1 and 2 are seen among the active tips.
    ASSERT_EQ(tips->stepInfos.size(), 4u);
    tips->AddPureText("first");
    tips->AddPureText("second");
    tips->AddPureText("third");
    // One frame short of the release, which pins the timer to its exact frame: nothing may be
    // visible yet, and the next single frame must bring the first tip.
    Frames(ReleaseFrames() - 1);
    EXPECT_TRUE(tips->ActiveItems().empty());

    Frame();
    ASSERT_EQ(tips->ActiveItems().size(), 1u);
    EXPECT_EQ(TextOf(tips->ActiveItems()[0]), "first");
    EXPECT_EQ(Steps(tips->ActiveItems()), (std::vector<int>{1}));
    EXPECT_EQ(tips->WaitingCount(), 2u);

    NextRelease();
    // The second release moves "first" from step 1 to step 2 and puts "second" at step 1.
    EXPECT_EQ(Steps(tips->ActiveItems()), (std::vector<int>{2, 1}));

    // The oldest reaches the last step and leaves the visible ones.
    NextRelease();
    EXPECT_EQ(Steps(tips->ActiveItems()), (std::vector<int>{2, 1}));
    EXPECT_EQ(TextOf(tips->ActiveItems()[1]), "third");
    ASSERT_EQ(tips->IdleItems().size(), 1u);
    EXPECT_EQ(TextOf(tips->IdleItems()[0]), "first");
    EXPECT_EQ(tips->WaitingCount(), 0u);
}

TEST_F(Tips, ATipThatOutstaysItsStepFadesAndIsReusedByTheNext) {
    // The text comes from the tip type together with the number 3, not from a string passed in
    // ready-made.
    tips->Add(game::PopTipType::Level, {"", 3});
    NextRelease();
    ASSERT_EQ(tips->ActiveItems().size(), 1u);
    game::UIPopTipItem* item = tips->ActiveItems()[0];
    EXPECT_EQ(TextOf(item), "LEVEL 3 STARTS");

    // One frame more than the stay time of step 1. No newer tip arrives in that time, so the tip
    // leaves by its own timeout and not by being pushed.
    Run(tips->stepInfos[1].stayTime + kDt);
    EXPECT_TRUE(tips->ActiveItems().empty());
    ASSERT_EQ(tips->IdleItems().size(), 1u);
    EXPECT_FALSE(item->isActive);

    tips->AddPureText("");
    NextRelease();
    ASSERT_EQ(tips->ActiveItems().size(), 1u);
    // Comparing pointers shows that the idle object itself came back, with its step set to 1
    // again, and that no second item was made.
    EXPECT_EQ(tips->ActiveItems()[0], item);
    EXPECT_EQ(TextOf(item), "");
    EXPECT_EQ(item->step, 1);
    EXPECT_TRUE(tips->IdleItems().empty());
}

TEST_F(Tips, ANewerTipThatTimesOutFirstLeavesAndTheOlderOneStaysVisible) {
    // With a two-frame release the older tip is pushed to step 2 well before the short stay time
    // of step 1 runs out.
    tips->addTime = 2 * kDt;
    tips->stepInfos[1].stayTime = 0.3f;   // shorter than the next step's
    // Long enough to keep the older tip in place while the newer one expires. The item that leaves
    // is then the last of the active list, not the first.
    tips->stepInfos[2].stayTime = 5.0f;
    tips->AddPureText("old");
    tips->AddPureText("new");
    Frames(2 * ReleaseFrames());
    ASSERT_EQ(Steps(tips->ActiveItems()), (std::vector<int>{2, 1}));

    Frames(4);   // the new tip outstays its step
    ASSERT_EQ(tips->ActiveItems().size(), 1u);
    EXPECT_EQ(TextOf(tips->ActiveItems()[0]), "old");
    EXPECT_TRUE(tips->ActiveItems()[0]->isActive);
    ASSERT_EQ(tips->IdleItems().size(), 1u);
    EXPECT_EQ(TextOf(tips->IdleItems()[0]), "new");
}

TEST_F(Tips, NoTipIsReleasedWhileTheGameIsPaused) {
    tips->AddPureText("held");
    vk::Time::SetTimeScale(0.0f);
    // Three seconds of frames at time scale zero must not advance the release timer; afterwards
    // one ordinary interval is enough to bring the tip out.
    Run(3.0f);
    EXPECT_TRUE(tips->ActiveItems().empty());
    vk::Time::SetTimeScale(1.0f);
    NextRelease();
    EXPECT_EQ(tips->ActiveItems().size(), 1u);
}

TEST_F(Tips, ClearRemovesTheVisibleAndWaitingTipsButKeepsTheIdleOnes) {
    tips->AddPureText("a");
    tips->AddPureText("b");
    tips->AddPureText("c");
    tips->AddPureText("d");
    Frames(3 * ReleaseFrames());   // a is idle, b and c visible, d waiting
    ASSERT_EQ(tips->IdleItems().size(), 1u);
    // The reference tests as false once its object is destroyed, which is how the test tells a
    // destroyed tip from one moved to the idle list.
    vk::Ref<game::UIPopTipItem> visible(tips->ActiveItems()[0]);
    tips->Clear();
    EXPECT_FALSE(visible);
    EXPECT_TRUE(tips->ActiveItems().empty());
    EXPECT_EQ(tips->WaitingCount(), 0u);
    EXPECT_EQ(tips->IdleItems().size(), 1u);
    // Two further release intervals would have shown "d" if Clear had left it in the queue.
    Frames(2 * ReleaseFrames());
    EXPECT_TRUE(tips->ActiveItems().empty());
}

TEST_F(Tips, TheBannerShowsItsEntryThroughTheWholeSequenceInGameTime) {
    auto* fade = banner->GetComponent<game::TweenAlpha>();
    auto* widen = banner->GetComponent<game::TweenSize>();
    game::TweenAlpha* text = banner->areaText.Get();
    // Guards the access to entry 0 below, whose type, text and icon the test then compares with
    // the banner.
    ASSERT_FALSE(banner->notificationInfos.empty());
    const game::UINotification::NotificationInfo& entry = banner->notificationInfos[0];

    banner->Show(entry.type);
    EXPECT_EQ(banner->text->text, entry.text);
    EXPECT_EQ(banner->icon->sprite, entry.icon);
    // Show starts the fade at once, while the widening waits for a later point of the sequence.
    EXPECT_TRUE(fade->State());
    EXPECT_FALSE(widen->State());

    // The pause holds the sequence.
    vk::Time::SetTimeScale(0.0f);
    Run(5.0f);
    EXPECT_FALSE(widen->State());
    vk::Time::SetTimeScale(1.0f);

    struct Check {
        float at;   // seconds since Show
        bool wide, text, shown;
    };
    const float hold = banner->showTime;
    // Each row gives the tween states at one moment. The widening turns on between 0.5 and 1.0 s,
    // the text by 1.5 s. After the hold, text and width are off at 1.5 + hold and the fade at 2.0
    // + hold.
    const Check checks[] = {
        {0.5f, false, false, true},
        {1.0f, true, false, true},
        {1.5f, true, true, true},
        {1.0f + hold, true, true, true},
        {1.5f + hold, false, false, true},
        {2.0f + hold, false, false, false},
    };
    float now = 0.0f;
    for (const Check& c : checks) {
        // Times in the table count from Show, so only the difference is run: going from 1.0 to 1.5
        // advances 0.5 s. Rows must therefore stay in ascending order.
        Run(c.at - now);
        now = c.at;
        EXPECT_EQ(widen->State(), c.wide) << c.at;
        EXPECT_EQ(text->State(), c.text) << c.at;
        EXPECT_EQ(fade->State(), c.shown) << c.at;
    }
    // At the end the banner is hidden by its fade; its object stays active.
    EXPECT_TRUE(banner->gameObject().ActiveSelf());
}

TEST_F(Tips, TheBannerWithAnUnknownTypeKeepsItsContentAndStartsNothing) {
    banner->gameObject().SetActive(false);
    banner->text->text = "before";
    banner->Show("no such type");
    EXPECT_TRUE(banner->gameObject().ActiveSelf());
    EXPECT_EQ(banner->text->text, "before");
    // With a known type the widening is on after one second, so two seconds without it show that
    // no sequence was started.
    Run(2.0f);
    EXPECT_FALSE(banner->GetComponent<game::TweenSize>()->State());
}

// Reads the effect of a pulse from the label's or icon's scale directly after a write.
class Counters : public DisplayWorld {
protected:
    // A scale tween that jumps to `from` and settles back to 1.
    static game::TweenScale& Pulse(vk::GameObject& o, float from) {
        auto& t = o.AddComponent<game::TweenScale>();
        t.valueOut = glm::vec3(from);
        t.valueIn = glm::vec3(1.0f);
        t.timeIn = 0.25f;
        return t;
    }
    static float Scale(vk::GameObject& o) { return o.transform().LocalScale().x; }
};

TEST_F(Counters, ACounterGroupsItsDigitsAndPulsesUpOrDownOnlyOnAChange) {
    vk::GameObject& label = Make("TEXT Count");
    auto& counter = Make("Counter").AddComponent<game::UICounter>();
    counter.text = &label.AddComponent<vk::Text>();
    // The counter tells its two tweens apart by the order in which they were added: the first
    // plays on a rise, the second on a fall. Swapping these lines would swap the expected scales.
    Pulse(label, 2.0f);   // up
    Pulse(label, 0.5f);   // down
    Frame();

    struct Case {
        int write;
        const char* shown;
        float scale;   // at once after the write
    };
    // Row order matters, since each write is compared with the one before. Repeating 1234567
    // leaves the scale at 1, going from 999 to -4500 is a fall, and from -4500 to 0 a rise.
    const Case cases[] = {
        {1234567, "1,234,567", 2.0f},
        {1234567, "1,234,567", 1.0f},
        {999, "999", 0.5f},
        {-4500, "-4,500", 0.5f},
        {0, "0", 2.0f},
    };
    for (const Case& c : cases) {
        counter.SetCount(c.write);
        EXPECT_EQ(counter.Count(), c.write);
        EXPECT_EQ(counter.text->text, c.shown);
        EXPECT_FLOAT_EQ(Scale(label), c.scale) << c.write;
        // Longer than the 0.25 s pulse, so the label is back at scale 1 before the next row is
        // written.
        Run(0.5f);
    }
}

TEST_F(Counters, TheLifeCounterPulsesOnlyOnALoss) {
    vk::GameObject& icon = Make("Icon");
    auto& lives = Make("Lives").AddComponent<game::UILifeCounter>();
    lives.text = &Make("TEXT Lives").AddComponent<vk::Text>();
    lives.icon = &Pulse(icon, 1.5f);
    Frame();

    lives.SetCount(3);
    EXPECT_EQ(lives.text->text, "3");
    // The first write raises the count to 3 and the icon stays still; the drop to 2 then makes it
    // jump to 1.5.
    EXPECT_FLOAT_EQ(Scale(icon), 1.0f);
    lives.SetCount(2);
    EXPECT_EQ(lives.text->text, "2");
    EXPECT_FLOAT_EQ(Scale(icon), 1.5f);
}

}  // namespace
}  // namespace ui_displays_test
