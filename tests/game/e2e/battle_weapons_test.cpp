// The mecha's added weapons in the shipped battle: the whole Weapon track of permanent upgrades
// mounts, and the rocket pod keeps its cadence when a loaded rocket is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/core/TextUtils.h"
#include "game/mecha/PWRocketManager.h"
#include "game/mecha/PlayerMechaWalkControllerBase.h"
#include "game/ui/UIManager.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using game::PrefsStorage;
using game::UIManager;

class BattleWeapons : public ::testing::Test {
protected:
    explicit BattleWeapons(vk::test::ShippedGameOptions options = {.seed = 5u}) : app(std::move(options)) {}

    // Taps the first card of the open menu whose title is not the rocket pod's, so every grant
    // needs a mount point. False when there is none to take.
    bool TakeAPointWeapon() {
        UIManager& ui = app.Ui();
        const std::string rocket = game::TextUtils::Loc("wRocket");
        for (size_t i = 0; i < ui.BtnsUpgrade.size() && i < ui.Titles.size(); ++i) {
            vk::Button* b = ui.BtnsUpgrade[i].Get();
            if (!b || !ui.Titles[i] || ui.Titles[i]->text == rocket) continue;
            if (!b->IsActiveAndEnabled() || !b->IsInteractable()) continue;
            app.TakeCard(i);
            return true;
        }
        return false;
    }

    vk::test::ShippedGame app;
};

class WholeWeaponTrack : public BattleWeapons {
protected:
    WholeWeaponTrack() : BattleWeapons({.seed = 5u, .settings = {{PrefsStorage::PrefsName::iAddWeaponAtStart, 6}}}) {}
};

TEST_F(WholeWeaponTrack, MountsSixWeaponsOnPointsOfTheirOwn) {
    app.LaunchRun({.answerCards = false});
    int menus = 0;
    for (int i = 0; i < 20 * 60; ++i) {
        app.Step();
        if (!app.CardMenuOpen()) continue;
        ASSERT_TRUE(TakeAPointWeapon()) << "menu " << menus;
        ++menus;
    }
    EXPECT_EQ(menus, 6);
    ASSERT_EQ(ModelGamePlay::Weapons.size(), 7u) << "the cannon and six added weapons";
    std::set<const vk::Transform*> points;
    for (size_t i = 1; i < ModelGamePlay::Weapons.size(); ++i) {
        const game::PlayerWeaponBase* w = ModelGamePlay::Weapons[i].Get();
        ASSERT_NE(w, nullptr);
        EXPECT_NE(w->WeaponType, game::PlayerWeaponType::Rocket);
        ASSERT_TRUE(w->ThisWeaponParent);
        points.insert(w->ThisWeaponParent.Get());
    }
    EXPECT_EQ(points.size(), 6u) << "each on a point of its own";
    EXPECT_FALSE(app.Log().Contains("No free weapon mount point"));
    EXPECT_TRUE(ModelGamePlay::WeaponFilled) << "the level-ups offer no more weapon cards";
}

// Mounts the pod as its card does, lets it fire at the waves, then destroys its next loaded
// rocket from outside. The pod reloads, and it launches nothing until that reload is done.
class RocketPodInBattle : public BattleWeapons, public ::testing::WithParamInterface<vk::test::FrameStep> {
protected:
    RocketPodInBattle() : BattleWeapons({.seed = 5u, .step = GetParam()}) {}
};

TEST_P(RocketPodInBattle, ALostRocketMeansAWholeReloadBeforeTheNextLaunch) {
    app.LaunchRun();
    auto run = [&](float seconds, auto&& each) {
        for (float t = 0.0f; t < seconds;) {
            const float dt = app.NextStep();
            app.Step(dt);
            t += dt;
            each();
        }
    };
    game::AddWeaponEvent::Trigger(game::PlayerWeaponType::Rocket);
    game::PWRocketManager* pod = vk::FindObjectOfType<game::PWRocketManager>();
    ASSERT_NE(pod, nullptr);
    ASSERT_TRUE(ModelGamePlay::WeaponRocketFilled);
    const size_t capacity = pod->RocketStoragePoints.size();
    ASSERT_GE(capacity, 2u);

    // A launch is a loaded rocket that has left the pod and still exists.
    std::vector<vk::PoolLoan> loaded;
    std::vector<double> launches;
    auto watch = [&] {
        for (const auto& r : loaded)
            if (r && r->transform().Parent() != &pod->transform()) launches.push_back(vk::Time::Elapsed());
        loaded = pod->ExistRockets;
    };
    run(12.0f, [&] {
        watch();
    });
    ASSERT_FALSE(launches.empty()) << "the pod fought the first waves";

    // Wait until the pod is loaded again, then take away its next rocket.
    run(12.0f, [&] {
        watch();
    });
    for (int i = 0; i < 600 && pod->ExistRockets.size() < 2; ++i) {
        app.Step();
        watch();
    }
    ASSERT_GE(pod->ExistRockets.size(), 2u);
    vk::Destroy(pod->ExistRockets.front().Get());
    const double lostAt = vk::Time::Elapsed();
    launches.clear();
    run(20.0f, [&] {
        watch();
    });
    ASSERT_TRUE(app.Log().Contains("Fix Load Problem"));

    const float interval = pod->FireInterval;
    const double reload = double(capacity) * interval / 3.0 + interval / 10.0;
    ASSERT_FALSE(launches.empty()) << "the pod fires again after its reload";
    EXPECT_GE(launches.front() - lostAt, reload - 0.05) << "a launch during the reload";
    // Over 20 s at most: the reload, then full cycles of launches and reloads.
    const double cycle = double(capacity) * interval / 3.0 + reload;
    const int most = int(double(capacity) * ((20.0 - reload) / cycle + 1.0)) + 1;
    EXPECT_LE(int(launches.size()), most);
}

INSTANTIATE_TEST_SUITE_P(Steps, RocketPodInBattle, ::testing::ValuesIn(vk::test::kFrameSteps),
                         vk::test::FrameStepName);

}  // namespace
