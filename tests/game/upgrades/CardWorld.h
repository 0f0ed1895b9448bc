#pragma once
// A small headless world for the cards' tests: an empty scene, English texts, and weapons that
// are mounted by hand (a bare weapon component of a given kind in ModelGamePlay's list).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/TextUtils.h"
#include "game/mecha/PlayerWeaponBase.h"
#include "game/upgrades/UpgradeRule.h"

namespace cards_test {

class World : public ::testing::Test {
protected:
    World() {
        vk::Localisation::Instance().Open(vk::ContentDir() + "/texts", "en");
        vk::Localisation::Instance().SetLanguage("en");
        vk::Random::Global().Seed(7);
        content::RegisterAll(engine);
        engine.LoadSceneNow("Empty");
        game::ModelGamePlay::Reset();
        vk::Settings::Instance().DeleteKey("iSFDoubleNumGet");
    }
    ~World() override {
        vk::Settings::Instance().DeleteKey("iSFDoubleNumGet");
        for (vk::GameObject* o : engine.RootObjects()) vk::Destroy(o);
        engine.Frame(0.0f);
        game::ModelGamePlay::Reset();
    }

    // A weapon of the kind in the next mounting position.
    game::PlayerWeaponBase& Mount(game::PlayerWeaponType type) {
        game::PlayerWeaponBase& w = Loose(type);
        game::ModelGamePlay::Weapons.push_back(&w);
        game::ModelGamePlay::WeaponMountedNum += 1;
        return w;
    }
    // A weapon in the scene that is not in the mounted list.
    game::PlayerWeaponBase& Loose(game::PlayerWeaponType type) {
        vk::GameObject& o = vk::GameObject::Create("Weapon");
        auto& w = o.AddComponent<game::PlayerWeaponBase>();
        w.WeaponType = type;
        return w;
    }

    // Describes the card again until its title names the weapon (by its localised name); the
    // description of that draw, or none.
    static std::optional<std::string> DescribeOnto(game::UpgradeRule& card, const std::string& nameKey) {
        const std::string title = game::TextUtils::Loc(nameKey) + ":";
        for (int i = 0; i < 500; ++i) {
            std::string description = card.GetDescription();
            if (card.GetTitle() == title) return description;
        }
        return std::nullopt;
    }

    vk::Engine engine;
    vk::LogCapture log;
};

}  // namespace cards_test
