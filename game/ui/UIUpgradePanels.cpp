/*
 * Start fills the panels from the saved levels and gives each panel button a handler for its own
 * track. A tap on a panel rebinds the one shared buy button to that track, then toggles the
 * selection; a tap on the buy button purchases a step and redraws price, pips and icon. No field
 * holds the selected panel: the active state of its highlight object is the selection.
 * PUpgradeFinished returns true while steps remain, so its negation here means a full track.
 */
#include "game/ui/UIUpgradePanels.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/PrefsStorage.h"
#include "game/core/TransformUtils.h"
#include "game/upgrades/PermanentUpgrade.h"

namespace game {
namespace {

// The named child of `parent`; a missing one is logged, as it is authored content.
vk::Transform* Child(vk::Transform* parent, const char* name) {
    if (!parent) return nullptr;
    vk::Transform* child = FindTransform::FindChild(*parent, name);
    if (!child) vk::log::Error("UIUpgradePanels: \"" + parent->gameObject().Name() + "\" has no child \"" + name + "\"");
    return child;
}

// Accepts null, so a child that Child has already logged as missing costs only its own part of the
// display.
void Show(vk::Transform* t, bool shown) {
    if (t) t->gameObject().SetActive(shown);
}

void SetText(vk::Transform* t, const std::string& s) {
    if (!t) return;
    if (vk::Text* label = t->gameObject().GetComponent<vk::Text>()) label->text = s;
}

vk::Button* ButtonOf(vk::Transform* t) { return t ? t->gameObject().GetComponent<vk::Button>() : nullptr; }

std::string Price(int cost) { return "X" + std::to_string(cost); }

}  // namespace

// Each row ties a panel member to its track name and purchase function, so the loops and handlers
// treat all tracks alike.
const UIUpgradePanels::Track UIUpgradePanels::kTracks[4] = {
    {&UIUpgradePanels::PanelFirePower, PUTypeName::FirePower, &PermanentUpgrade::PermanentUpgradeActionFirePower},
    {&UIUpgradePanels::PanelSurvive, PUTypeName::Survive, &PermanentUpgrade::PermanentUpgradeActionSurvive},
    {&UIUpgradePanels::PanelWeaponAdd, PUTypeName::Weapon, &PermanentUpgrade::PermanentUpgradeActionWeapon},
    {&UIUpgradePanels::PanelSupportingForce, PUTypeName::SF, &PermanentUpgrade::PermanentUpgradeActionSF},
};

void UIUpgradePanels::Start() {
    InitUpgradeOption();
    for (const Track& track : kTracks) RefreshInfoAtStart((this->*track.panel).Get(), track.name);
}

void UIUpgradePanels::UpdateStartMenuCoinNum() {
    SetText(Child(sCoinUI.Get(), ModelName::UIStartMenu_CoinNum),
            std::to_string(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin)));
}

void UIUpgradePanels::SetAllOptionUpgradeSelected() {
    for (const Track& track : kTracks) Show(Child((this->*track.panel).Get(), ModelName::UIStartMenu_UpgradeShine), false);
    Show(sBtnUpgrade.Get(), false);
}

void UIUpgradePanels::InitUpgradeOption() {
    UpdateStartMenuCoinNum();
    SetAllOptionUpgradeSelected();
    Show(sBtnUpgrade.Get(), false);
    for (const Track& track : kTracks) {
        vk::Button* button = ButtonOf((this->*track.panel).Get());
        if (!button) {
            vk::log::Error(std::string("UIUpgradePanels: the panel of \"") + track.name + "\" has no button");
            continue;
        }
        // Points into the static table, so the handler may keep it after this loop has ended.
        const Track* t = &track;
        button->onClick.Add([this, t] { OnPanelClicked(*t); });
    }
}

void UIUpgradePanels::RefreshInfoAtStart(vk::Transform* panel, const std::string& name) {
    const PUpgradeInfo info = PermanentUpgrade::GetPUpgradeInfoOut(name);
    SetText(Child(panel, ModelName::UIStartMenu_UpgradeDescription), info.description);
    if (vk::Transform* fill = Child(panel, ModelName::UIStartMenu_PRGFill)) {
        // Pips of the steps bought; the others keep what they show.
        const auto& pips = fill->Children();
        // info.index is the saved level, not the capped step index, so level 6 lights six pips.
        // The second bound covers a panel with fewer pips than steps.
        for (int i = 0; i < info.index && i < int(pips.size()); ++i) pips[size_t(i)]->gameObject().SetActive(true);
    }
    vk::log::Info("升级，并刷新ICon，数量：" + std::to_string(info.index));
}

void UIUpgradePanels::OnPanelClicked(const Track& track) {
    vk::Transform* panel = (this->*track.panel).Get();
    if (!PermanentUpgrade::PUpgradeFinished(track.name)) {
        Show(sBtnUpgrade.Get(), false);
        Show(Child(panel, ModelName::UIStartMenu_IConUpgrade), false);
    }
    if (vk::Button* buy = ButtonOf(sBtnUpgrade.Get())) {
        // The button is shared: without clearing, a tap would also buy for the tracks of panels
        // tapped earlier. The coin display is added after the purchase because it reads the saved
        // balance.
        buy->onClick.Clear();
        const Track* t = &track;
        buy->onClick.Add([this, t] { BtnUpgrade(*t); });
        buy->onClick.Add([this] { UpdateStartMenuCoinNum(); });
    }
    PanelButtonFunc(panel, track.name);
}

void UIUpgradePanels::PanelButtonFunc(vk::Transform* panel, const std::string& name) {
    vk::Transform* shine = Child(panel, ModelName::UIStartMenu_UpgradeShine);
    // Must be read before SetAllOptionUpgradeSelected switches every highlight off; otherwise a
    // second tap would look like a first one and could not deselect.
    const bool selected = shine && shine->gameObject().ActiveInHierarchy();
    SetAllOptionUpgradeSelected();
    if (!selected) {
        Show(shine, true);
        Show(sBtnUpgrade.Get(), PermanentUpgrade::PUpgradeFinished(name));
    }
    const PUpgradeInfo next = PermanentUpgrade::GetPUpgradeInfo(name);
    // At level 6 the step index stays at 5, so affordable can still be true; the second test keeps
    // the icon hidden on a full track.
    Show(Child(panel, ModelName::UIStartMenu_IConUpgrade), next.affordable && PermanentUpgrade::PUpgradeFinished(name));
    SetText(Child(sBtnUpgrade.Get(), ModelName::UIStartMenu_UpgradeTextGold), Price(next.cost));
}

void UIUpgradePanels::BtnUpgrade(const Track& track) {
    vk::Transform* panel = (this->*track.panel).Get();
    track.buy();
    // Read after the purchase, so the values belong to the following step: buying at level 2 saves
    // 3, and the price then comes from row 3. If the purchase was refused, the same values are
    // drawn again.
    const PUpgradeInfo next = PermanentUpgrade::GetPUpgradeInfo(track.name);
    SetText(Child(sBtnUpgrade.Get(), ModelName::UIStartMenu_UpgradeTextGold), Price(next.cost));
    RefreshInfoAtStart(panel, track.name);
    Show(Child(panel, ModelName::UIStartMenu_IConUpgrade), next.affordable);
    if (!PermanentUpgrade::PUpgradeFinished(track.name)) {
        Show(sBtnUpgrade.Get(), false);
        Show(Child(panel, ModelName::UIStartMenu_IConUpgrade), false);
    }
}

}  // namespace game
