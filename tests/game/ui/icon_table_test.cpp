// The card icons by name: built from the authored list at every run start, exact names only.
#include <gmock/gmock.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/EventChannels.h"
#include "game/ui/UISourceManager.h"

namespace ui_test {
namespace {

// Fills the authored sprite list by hand, raises the run start event and looks icons up by name.
// The table listens for that event and builds its lookup from the list, so a change to the list
// counts only after the next event. Sprites made here carry just a name, which is all the lookup
// goes by.
vk::SpritePtr Icon(const std::string& name) {
    auto sprite = std::make_shared<vk::Sprite>();
    sprite->name = name;
    return sprite;
}

class IconTable : public ::testing::Test {
protected:
    IconTable() { table = &vk::GameObject::Create("Interface").AddComponent<game::UISourceManager>(); }

    vk::Engine engine;
    vk::LogCapture log;
    game::UISourceManager* table = nullptr;
};

TEST_F(IconTable, IsEmptyUntilTheRunStarts) {
    table->UpgradeTextures = {Icon("Rifle")};
    // The list is filled but no run has started, so the lookup gives null and logs the name it
    // missed.
    EXPECT_EQ(table->GetImageByName("Rifle"), nullptr);
    EXPECT_TRUE(log.Contains("获取图片资源失败，检查名字是否正确？名字为：Rifle"));
    game::GameStartEvent::Trigger();
    ASSERT_NE(table->GetImageByName("Rifle"), nullptr);
    EXPECT_EQ(table->GetImageByName("Rifle")->name, "Rifle");
}

TEST_F(IconTable, LooksNamesUpExactly) {
    table->UpgradeTextures = {Icon("MachineGun"), Icon("SFTankMG")};
    game::GameStartEvent::Trigger();
    // Wrong case, a trailing space and an empty name all miss; nothing is trimmed or folded.
    const std::pair<const char*, bool> cases[] = {
        {"MachineGun", true}, {"machinegun", false}, {"MachineGun ", false}, {"SFTankMG", true}, {"", false}};
    for (const auto& [name, found] : cases) EXPECT_EQ(table->GetImageByName(name) != nullptr, found) << name;
}

TEST_F(IconTable, EachRunStartBuildsTheTableAnew) {
    table->UpgradeTextures = {Icon("Rifle"), Icon("Rocket")};
    game::GameStartEvent::Trigger();
    table->UpgradeTextures = {Icon("Grenade")};
    game::GameStartEvent::Trigger();
    EXPECT_EQ(table->GetImageByName("Rifle"), nullptr) << "no stale entry";
    EXPECT_NE(table->GetImageByName("Grenade"), nullptr);
}

TEST_F(IconTable, ASecondIconOfOneNameIsReportedAndTheFirstKept) {
    vk::SpritePtr first = Icon("Cannon");
    // The duplicate and the null entry are each reported in the log, and neither stops the build.
    table->UpgradeTextures = {first, Icon("Cannon"), nullptr};
    game::GameStartEvent::Trigger();
    // Compares pointers, since both sprites have the same name.
    EXPECT_EQ(table->GetImageByName("Cannon"), first);
    EXPECT_TRUE(log.Contains("twice"));
    EXPECT_TRUE(log.Contains("empty sprite entry"));
}

TEST_F(IconTable, ADestroyedTableNoLongerListensToTheRunStart) {
    vk::Ref<game::UISourceManager> ref(table);
    vk::Destroy(&table->gameObject());
    // The frame lets the destruction finish before the event is raised.
    engine.Frame(0.02f);
    ASSERT_FALSE(ref);
    game::GameStartEvent::Trigger();   // must not reach the destroyed table
    // There is no value to check: the test passes if the event returns without touching the dead
    // table.
    SUCCEED();
}

}  // namespace
}  // namespace ui_test
