// The start page's permanent-upgrade panels as the battle builds them: selection, the buy button
// and its price, the coins, the pips and descriptions of each track.
#include <string>

#include "DisplayWorld.h"
#include "content/scenes/battle_parts.h"
#include "engine/core/ContentDir.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/PrefsStorage.h"
#include "game/core/TransformUtils.h"
#include "game/upgrades/PermanentUpgrade.h"

namespace ui_displays_test {
namespace {

using game::FindTransform;
using game::ModelName;
using game::PermanentUpgrade;
using game::PrefsStorage;

// Builds the start page from saved coins and levels and drives it through its buttons' click
// events. Open writes the preferences before it builds the page, because the panels show what was
// saved. Tap then selects a panel, and Buy acts on the panel tapped last. The tests read the
// result back both from the page, through texts and visible objects, and from the saved values.
class UpgradePanels : public DisplayWorld {
protected:
    void SetUp() override { vk::Localisation::Instance().Open(vk::ContentDir() + "/texts", "en"); }

    // Saves the coins and levels, then builds the start page and runs its first frame.
    void Open(int coins, int surviveLevel = 0) {
        PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, coins);
        PrefsStorage::SetPrefsData_Int(game::PUTypeName::Survive, surviveLevel);
        page = &Make("Page Start");
        content::battle::BuildUpgradePanels(*page);
        Frame();
    }

    // The panels share child names such as the shine and the marker, so a lookup inside one panel
    // passes that panel as `under`; without it the search covers the whole page.
    vk::Transform& Find(const std::string& name, vk::Transform* under = nullptr) {
        vk::Transform* t = FindTransform::FindChild(under ? *under : page->transform(), name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
    vk::Transform& Panel(const char* track) { return Find(std::string("Panel ") + track); }
    // Uses the state in the hierarchy, so a child under a hidden parent counts as not shown.
    bool Shown(const std::string& child, const char* track) {
        return Find(child, &Panel(track)).gameObject().ActiveInHierarchy();
    }
    bool Selected(const char* track) { return Shown(ModelName::UIStartMenu_UpgradeShine, track); }
    bool Marked(const char* track) { return Shown(ModelName::UIStartMenu_IConUpgrade, track); }
    bool BuyShown() { return Find("BTN Upgrade").gameObject().ActiveInHierarchy(); }
    std::string TextOf(vk::Transform& t) { return t.gameObject().GetComponent<vk::Text>()->text; }
    std::string Price() { return TextOf(Find(ModelName::UIStartMenu_UpgradeTextGold)); }
    std::string Coins() { return TextOf(Find(ModelName::UIStartMenu_CoinNum)); }
    std::string Description(const char* track) {
        return TextOf(Find(ModelName::UIStartMenu_UpgradeDescription, &Panel(track)));
    }
    // Counts the pips that are switched on themselves, whether or not the panel above them is
    // visible.
    int Pips(const char* track) {
        int shown = 0;
        for (vk::Transform* pip : Find(ModelName::UIStartMenu_PRGFill, &Panel(track)).Children())
            shown += pip->gameObject().ActiveSelf() ? 1 : 0;
        return shown;
    }
    // Invokes the click event directly, so no pointer position or layout is involved.
    void Tap(const char* track) { Panel(track).gameObject().GetComponent<vk::Button>()->onClick.Invoke(); }
    void Buy() { Find("BTN Upgrade").gameObject().GetComponent<vk::Button>()->onClick.Invoke(); }
    // The cost follows the saved level, so the same call gives a different price after a purchase.
    static int Cost(const char* track) { return PermanentUpgrade::GetPUpgradeInfo(track).cost; }
    static int Level(const char* track) { return PrefsStorage::LoadPrefsData_Int(track); }
    static std::string Text(const char* key) { return vk::Localisation::Instance().Get(key); }

    vk::GameObject* page = nullptr;
};

TEST_F(UpgradePanels, FirstFrameShowsSavedCoinsPipsAndDescriptionsWithNothingSelected) {
    Open(37, 2);
    EXPECT_EQ(Coins(), "37");
    EXPECT_FALSE(BuyShown());
    for (const char* track : {"FirePower", "Survive", "Weapon", "Support"}) EXPECT_FALSE(Selected(track)) << track;
    // Level 2 lights two pips and shows text 02, while a track at level 0 lights none and still
    // shows text 01.
    EXPECT_EQ(Pips("Survive"), 2);
    EXPECT_EQ(Pips("FirePower"), 0);
    // The step bought last; the first step while none is bought.
    EXPECT_EQ(Description("Survive"), Text("pu_survive_02"));
    EXPECT_EQ(Description("FirePower"), Text("pu_firepower_01"));
    EXPECT_EQ(Description("Support"), Text("pu_support_01"));
}

TEST_F(UpgradePanels, TappingSelectsTappingAgainDeselectsAndAnotherPanelTakesOver) {
    Open(1000);
    Tap("Survive");
    EXPECT_TRUE(Selected("Survive"));
    EXPECT_TRUE(BuyShown());
    EXPECT_TRUE(Marked("Survive"));   // affordable
    EXPECT_EQ(Price(), "X" + std::to_string(Cost("Survive")));

    // Taking over clears the first panel's shine and changes the price, while the single buy
    // button stays visible.
    Tap("Weapon");
    EXPECT_FALSE(Selected("Survive"));
    EXPECT_TRUE(Selected("Weapon"));
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(Price(), "X" + std::to_string(Cost("Weapon")));

    Tap("Weapon");
    EXPECT_FALSE(Selected("Weapon"));
    EXPECT_FALSE(BuyShown());
}

TEST_F(UpgradePanels, BuyingSpendsTheCoinsAndShowsTheNextStep) {
    Open(100);
    // Kept before the purchase, since afterwards Cost already gives the price of the second step.
    const int first = Cost("Survive");
    Tap("Survive");
    Buy();
    EXPECT_EQ(Level("Survive"), 1);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin), 100 - first);
    // The coin text is written after the purchase.
    EXPECT_EQ(Coins(), std::to_string(100 - first));
    EXPECT_EQ(Pips("Survive"), 1);
    EXPECT_EQ(Price(), "X" + std::to_string(Cost("Survive")));
    EXPECT_NE(Cost("Survive"), first);
    // Price and description are one step apart: at level 1 the price is that of step two, the text
    // that of step one, which was just bought.
    EXPECT_EQ(Description("Survive"), Text("pu_survive_01"));
    EXPECT_TRUE(BuyShown());
    // The buy button buys the track of the panel tapped last.
    Tap("Support");
    Buy();
    EXPECT_EQ(Level("Support"), 1);
    // Survive was bought first and must stay at 1, which shows that the second purchase went to
    // Support.
    EXPECT_EQ(Level("Survive"), 1);
}

TEST_F(UpgradePanels, ABuyWithoutEnoughCoinsChangesNothing) {
    Open(0);
    Tap("FirePower");
    EXPECT_FALSE(Marked("FirePower"));
    // The button depends on the selection, not on the coins; lack of coins shows in the missing
    // marker.
    EXPECT_TRUE(BuyShown());
    Buy();
    EXPECT_EQ(Level("FirePower"), 0);
    EXPECT_EQ(Coins(), "0");
    EXPECT_EQ(Pips("FirePower"), 0);
    EXPECT_EQ(Price(), "X" + std::to_string(Cost("FirePower")));
    EXPECT_FALSE(Marked("FirePower"));
}

TEST_F(UpgradePanels, TheSixthPurchaseFillsTheTrackAndRetiresTheBuyButton) {
    // Enough coins for the whole track, so the level is what ends the buying.
    Open(100000);
    Tap("Weapon");
    // One tap serves all six purchases, because the panel stays selected after a purchase.
    for (int i = 0; i < 6; ++i) Buy();
    EXPECT_EQ(Level("Weapon"), 6);
    // The track's bonus is saved under its own key, apart from the level, and grows by one with
    // each of the six steps.
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int("iAddWeaponAtStart"), 6);
    EXPECT_EQ(Pips("Weapon"), 6);
    EXPECT_FALSE(BuyShown());
    EXPECT_FALSE(Marked("Weapon"));
    EXPECT_EQ(Description("Weapon"), Text("pu_weapon_06"));

    // A full track still selects and shows the last step's price, without the button or marker.
    const std::string lastPrice = "X" + std::to_string(Cost("Weapon"));
    Tap("Weapon");   // deselects
    Tap("Weapon");
    EXPECT_TRUE(Selected("Weapon"));
    EXPECT_FALSE(BuyShown());
    EXPECT_FALSE(Marked("Weapon"));
    EXPECT_EQ(Price(), lastPrice);
}

}  // namespace
}  // namespace ui_displays_test
