#pragma once
// The start page's permanent-upgrade panels: one per track, a shared buy button that shows the
// next step's price, and the saved coins. Tapping a panel selects it (its "Upgrade" highlight on,
// the buy button shown while the track can still grow); tapping it again deselects it. The buy
// button buys the next step of the last tapped panel's track. Each panel shows the track's
// description and one pip of "PRG Fill" per step bought.
//
// Every panel carries a button; the buy button too. The named children (ModelName) are looked up
// below each panel, "TEXT Gold" below the buy button and "TEXT Coin" below the coin display.
#include <string>

#include "engine/core/Component.h"
#include "game/core/TransformRef.h"

namespace game {

class UIUpgradePanels : public vk::Component {
public:
    // Set in the scene.
    TransformRef PanelFirePower;
    TransformRef PanelSurvive;
    TransformRef PanelWeaponAdd;
    TransformRef PanelSupportingForce;
    TransformRef sBtnUpgrade;
    TransformRef sCoinUI;

    void Start() override;

private:
    // One panel and the track it buys.
    struct Track {
        TransformRef UIUpgradePanels::*panel;
        const char* name;
        void (*buy)();
    };
    static const Track kTracks[4];

    void InitUpgradeOption();
    void RefreshInfoAtStart(vk::Transform* panel, const std::string& name);
    void OnPanelClicked(const Track& track);
    void PanelButtonFunc(vk::Transform* panel, const std::string& name);
    void SetAllOptionUpgradeSelected();
    void UpdateStartMenuCoinNum();
    void BtnUpgrade(const Track& track);
};

}  // namespace game
