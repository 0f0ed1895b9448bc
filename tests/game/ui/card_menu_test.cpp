// The level-up and weapon-grant card menus: what they show, what a pick does, and how the run
// manager's level-ups and weapon grants reach them.
#include <gmock/gmock.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/EventChannels.h"
#include "game/core/PrefsStorage.h"
#include "tests/game/ui/InterfaceWorld.h"

namespace ui_test {
namespace {

using game::ModelGamePlay;
using ::testing::ElementsAre;

// Drives the card menus of the running interface by taps and direct calls, on a run that the
// fixture's constructor has already started. A menu is reached in two ways: a test hands its own
// recording cards to the interface, or it writes PlayerLevel and the run manager opens one with
// its own cards. Recording cards write into the shared journal, which shows what was asked of them
// and in what order. Time scale, shown page and menu visibility tell the rest. WeaponGrants starts
// from the plain world instead, because the number of owed grants has to be saved before its run
// begins.
class CardMenu : public InterfaceWorld {
protected:
    CardMenu() { StartRun(); }

    // Cards hold a plain pointer to the fixture's journal, so entries from different cards line up
    // in the order of the calls.
    std::shared_ptr<game::UpgradeRule> Card(const std::string& name, int rarity = 0, const std::string& icon = "") {
        return std::make_shared<RecordingCard>(name, rarity, &journal, icon);
    }
    bool MenuOpen() { return Shown(Ui().UpgradeMenu); }
    // The rarity background that card i shows; -1 when none or more than one.
    int BackgroundShown(int i) {
        // The position of the child is the rarity it stands for. ActiveSelf reads the child's own
        // flag, so a hidden menu around it makes no difference.
        vk::Transform* back = Ui().FillBackgrounds[size_t(i)].Get();
        int shown = -1, count = 0;
        for (int k = 0; k < back->ChildCount(); ++k)
            if (back->GetChild(k)->gameObject().ActiveSelf()) {
                shown = k;
                ++count;
            }
        // With children 0 and 3 both active, shown ends at 3 but count is 2, so the answer is -1
        // and a background that was not switched off is noticed.
        return count == 1 ? shown : -1;
    }
    // A pick is a whole tap and so runs frames. A menu that opens as the picked one closes is
    // already there when this returns.
    void Pick(int i) { Tap(Ui().BtnsUpgrade[size_t(i)]); }
    // The cards applied, in order.
    std::vector<std::string> Effects() const {
        // Filtering matters once menus are queued: opening the next one puts its descriptions and
        // titles in the journal beside the effect of the pick.
        std::vector<std::string> effects;
        for (const std::string& entry : journal)
            if (entry.ends_with(" effect")) effects.push_back(entry);
        return effects;
    }

    std::vector<std::string> journal;
};

TEST_F(CardMenu, ALevelUpShowsThreeCardsAndThePickResumesTheGame) {
    ModelGamePlay::PlayerLevel.SetValue(1);
    engine.Frame(kDt);
    ASSERT_TRUE(MenuOpen());
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Shown(Ui().PlayerHealthGO)) << "the health display steps aside";
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Ui().Titles[size_t(i)]->text.empty());
        EXPECT_FALSE(Ui().Descriptions[size_t(i)]->text.empty());
        EXPECT_TRUE(Ui().ImagesUpgrade[size_t(i)]->sprite) << "card " << i << " has its icon";
    }
    EXPECT_EQ(PageShown(), "Page Game") << "the menu opens over the game page";

    // The tap gets through at time scale 0, since input does not wait for game time.
    Pick(1);
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(Ui().PlayerHealthGO));
    EXPECT_EQ(PageShown(), "Page Game");
}

TEST_F(CardMenu, EachCardIsAskedForItsTextBeforeItsTitleAndThePickAppliesOnlyThatCard) {
    // Four cards go in for three places. D is neither asked for its text nor shown, so the journal
    // ends at six entries.
    Ui().ShowUpgradeMenu({Card("A"), Card("B"), Card("C"), Card("D")});
    EXPECT_THAT(journal, ElementsAre("A description", "A title", "B description", "B title", "C description",
                                     "C title"));
    EXPECT_EQ(Ui().Titles[2]->text, "C Title");
    EXPECT_EQ(Ui().Descriptions[0]->text, "A text");
    // Cleared so that the check after the pick also fails if closing the menu asks a card for its
    // text again.
    journal.clear();
    Pick(2);
    EXPECT_THAT(journal, ElementsAre("C effect"));
}

TEST_F(CardMenu, TheBackgroundTellsTheRarityInTheLevelUpMenuOnly) {
    Ui().ShowUpgradeMenu({Card("A", 0), Card("B", 3), Card("C", 2)});
    EXPECT_EQ(BackgroundShown(0), 0);
    EXPECT_EQ(BackgroundShown(1), 3);
    EXPECT_EQ(BackgroundShown(2), 2);
    // The menu must be closed before the next is asked for, or the new one would wait behind it.
    Pick(0);

    // An unknown rarity leaves the background as the last menu left it.
    Ui().ShowUpgradeMenu({Card("D", 1), Card("E", 9), Card("F", 1)});
    EXPECT_EQ(BackgroundShown(0), 1);
    // Card 1 had rarity 3 in the first menu and has 9 now, so child 3 is still the active one.
    EXPECT_EQ(BackgroundShown(1), 3);
    Pick(0);

    // Rarities 3, 2 and 1 all give background 0 here, which also clears the 3 left on card 1.
    Ui().ShowGetWeaponMenu({Card("G", 3), Card("H", 2), Card("I", 1)});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(BackgroundShown(i), 0) << "card " << i;
}

TEST_F(CardMenu, AnIconTheTableLacksLeavesTheCardBlankAndTheMenuWorks) {
    Ui().ShowUpgradeMenu({Card("A", 0, "Rifle"), Card("B", 0, "rifle"), Card("C", 0, "NoSuchIcon")});
    EXPECT_TRUE(Ui().ImagesUpgrade[0]->sprite);
    EXPECT_FALSE(Ui().ImagesUpgrade[1]->sprite) << "names are exact";
    EXPECT_FALSE(Ui().ImagesUpgrade[2]->sprite);
    EXPECT_TRUE(log.Contains("NoSuchIcon"));
    // The card without an icon is the one picked, to show that its button still applies it.
    Pick(2);
    EXPECT_THAT(journal, ::testing::Contains("C effect"));
    EXPECT_FALSE(MenuOpen());
}

TEST_F(CardMenu, AMenuAskedForWhileOneIsOpenWaitsUntilItCloses) {
    Ui().ShowUpgradeMenu({Card("A"), Card("B"), Card("C")});
    vk::Time::SetTimeScale(0.0f);   // as the run manager pauses for it
    Ui().ShowGetWeaponMenu({Card("D"), Card("E"), Card("F")});
    Ui().ShowUpgradeMenu({Card("G"), Card("H"), Card("I")});
    EXPECT_EQ(Ui().Titles[1]->text, "B Title") << "the open menu keeps its cards";

    journal.clear();
    // Each menu in this test is picked at a different place (1, then 2, then 0), so a tap that
    // leaked into the following menu would show as a second effect.
    Pick(1);
    EXPECT_EQ(Effects(), std::vector<std::string>{"B effect"}) << "one tap, one card";
    ASSERT_TRUE(MenuOpen()) << "the next menu opens as this one closes";
    EXPECT_EQ(Ui().Titles[1]->text, "E Title");
    EXPECT_EQ(BackgroundShown(0), 0) << "as the weapon-grant menu it is";
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f);

    journal.clear();
    Pick(2);
    EXPECT_EQ(Effects(), std::vector<std::string>{"F effect"});
    ASSERT_TRUE(MenuOpen());
    EXPECT_EQ(Ui().Titles[0]->text, "G Title");
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f) << "the grant's follow-up does not run the game under it";

    journal.clear();
    Pick(0);
    EXPECT_EQ(Effects(), std::vector<std::string>{"G effect"});
    EXPECT_FALSE(MenuOpen());
    // Time runs again when the last waiting menu closes, not at each pick.
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(Ui().PlayerHealthGO));
}

TEST_F(CardMenu, ALevelUpUnderThePausePageWaitsForTheResume) {
    Tap(Ui().BtnPause);
    ASSERT_EQ(PageShown(), "Page Pause");
    ModelGamePlay::PlayerLevel.SetValue(1);   // an orb's credit lands in real time
    // These 64 frames pass at time scale 0, long enough for a menu that ignored the pause page to
    // appear.
    Run(1.0f);
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(PageShown(), "Page Pause");
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f);

    Tap(Ui().BtnResume);
    EXPECT_EQ(PageShown(), "Page Game");
    ASSERT_TRUE(MenuOpen());
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f) << "the menu holds the game";
    Pick(0);
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);
}

// The defeat takes the open menu off the screen and gives back the time scale it took; the revive
// brings that menu and the ones waiting back, in their order, each tap applying its own card.
TEST_F(CardMenu, ADefeatKeepsTheMenusForTheRevive) {
    ModelGamePlay::PlayerLevel.SetValue(1);   // the run manager opens a menu and pauses
    ASSERT_TRUE(MenuOpen());
    // This one waits behind the level-up menu, so the defeat finds one menu open and one queued.
    Ui().ShowUpgradeMenu({Card("D"), Card("E"), Card("F")});
    game::GameFailEvent::Trigger();
    EXPECT_EQ(PageShown(), "Page Fail");
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f) << "the dropped menu gave back its pause";

    Tap(Ui().BtnFailAds);
    adverts->GrantLast();
    ASSERT_EQ(PageShown(), "Page Game");
    ASSERT_TRUE(MenuOpen()) << "the level-up the defeat interrupted";
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f);
    // Read before the pick, because the next menu writes its own title into the same text.
    const std::string levelUpTitle = Ui().Titles[0]->text;
    Pick(0);
    ASSERT_TRUE(MenuOpen()) << "then the menu that waited";
    EXPECT_EQ(Ui().Titles[1]->text, "E Title");
    journal.clear();
    Pick(1);
    EXPECT_EQ(Effects(), std::vector<std::string>{"E effect"}) << "one tap, one card";
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(levelUpTitle.empty());
}

TEST_F(CardMenu, AVictoryDropsTheMenusForGood) {
    ModelGamePlay::PlayerLevel.SetValue(1);
    ASSERT_TRUE(MenuOpen());
    Ui().ShowUpgradeMenu({Card("D"), Card("E"), Card("F")});
    game::GameWinEvent::Trigger();
    EXPECT_EQ(PageShown(), "Page Win");
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f) << "the dropped menu gave back its pause";
    Run(1.0f);
    EXPECT_FALSE(MenuOpen()) << "nothing of the run comes back";
    EXPECT_EQ(PageShown(), "Page Win");
}

// A scene load that takes an open menu away gives back the pause the menu took.
TEST_F(CardMenu, ALoadOfTheSceneUnderAnOpenMenuGivesBackItsPause) {
    ModelGamePlay::PlayerLevel.SetValue(1);
    ASSERT_TRUE(MenuOpen());
    ASSERT_EQ(vk::Time::TimeScale(), 0.0f);
    // The time scale is static and not part of the scene, so a pause left behind would reach into
    // the newly loaded one.
    engine.LoadSceneNow(kScene);
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);
}

TEST_F(CardMenu, ClosingSetsTheExperienceBarToTheLevelsRowOrTheLastRow) {
    ModelGamePlay::ExpLevelUpRequire = {10, 20, 30};
    ModelGamePlay::PlayerLevel.SetValue(1);   // the run manager opens a menu
    engine.Frame(kDt);
    ASSERT_TRUE(MenuOpen());
    Pick(0);
    // The level is the row's index: level 1 reads row 1, which is 20. Level 7 lies past the last
    // index, 2, and reads 30.
    EXPECT_EQ(Ui().ExpBar->MaxValue(), 20.0f);

    ModelGamePlay::PlayerLevel.SetValue(7);
    engine.Frame(kDt);
    ASSERT_TRUE(MenuOpen());
    Pick(0);
    EXPECT_EQ(Ui().ExpBar->MaxValue(), 30.0f) << "past the table's end the last row serves";
}

TEST_F(CardMenu, AnOpenMenuKeepsThePauseButtonOutOfReach) {
    ModelGamePlay::PlayerLevel.SetValue(1);
    engine.Frame(kDt);
    ASSERT_TRUE(MenuOpen());
    Tap(Ui().BtnPause);   // the pause page would hide the menu and leave the game stuck
    EXPECT_TRUE(MenuOpen());
    EXPECT_EQ(PageShown(), "Page Game");
}

class WeaponGrants : public InterfaceWorld {};

TEST_F(WeaponGrants, EachPickInAWeaponMenuAsksForTheNextOwedGrant) {
    // The scene is loaded by now, but the run has not started, and that is early enough for the
    // count to be taken into account.
    game::PrefsStorage::SetPrefsData_Int(game::PrefsStorage::PrefsName::iAddWeaponAtStart, 2);
    StartRun();
    Run(3.5f);
    EXPECT_FALSE(Shown(Ui().UpgradeMenu));
    // Brings the run to about 4.5 s. The menu stops game time at 4 s, and the remaining frames
    // pass under it.
    Run(1.0f);
    ASSERT_TRUE(Shown(Ui().UpgradeMenu)) << "the first grant, 4 s into the run";
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f);
    Tap(Ui().BtnsUpgrade[0]);
    EXPECT_FALSE(Shown(Ui().UpgradeMenu));
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);

    Run(1.25f);
    ASSERT_TRUE(Shown(Ui().UpgradeMenu)) << "the second, 1 s of play after the pick";
    Tap(Ui().BtnsUpgrade[0]);
    // Three seconds is well over the one-second gap between grants, so a third grant would have
    // shown by now.
    Run(3.0f);
    EXPECT_FALSE(Shown(Ui().UpgradeMenu)) << "two were owed";
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace ui_test
