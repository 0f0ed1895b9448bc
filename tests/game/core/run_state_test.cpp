// The commands' rules on the run state, and the run state's reset at every scene load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/Commands.h"
#include "game/core/CoreRegistration.h"
#include "game/core/ModelGamePlay.h"

namespace game {
namespace {

// Records every notification of the level, experience and health, in order.
struct Recorder {
    // One list for all three values, so a test can check the order between different notifications
    // and not just their number.
    std::vector<std::string> seen;
    // Also notes the experience at the moment the level changes. This is how a test sees whether
    // the credit is still held while level listeners run.
    void OnLevel(int v) { seen.push_back("level=" + std::to_string(v) + " exp=" + std::to_string(ModelGamePlay::ExpPlayer.Value())); }
    void OnExp(int v) { seen.push_back("exp=" + std::to_string(v)); }
    void OnHealth(int v) { seen.push_back("health=" + std::to_string(v)); }
    // The listeners keep a pointer to this recorder, so they must be dropped before it is
    // destroyed.
    void Attach() {
        ModelGamePlay::PlayerLevel.OnValueChanged += {this, &Recorder::OnLevel};
        ModelGamePlay::ExpPlayer.OnValueChanged += {this, &Recorder::OnExp};
        ModelGamePlay::PlayerHealth.OnValueChanged += {this, &Recorder::OnHealth};
    }
};

// The run state is static and shared by all tests of the program. It is therefore reset on both
// sides of each test, which also keeps the recorder's listeners from outliving it.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before Attach, so its own changes are not recorded and the new listeners
        // are not lost with the old ones.
        ModelGamePlay::Reset();
        rec.Attach();
    }
    void TearDown() override { ModelGamePlay::Reset(); }
    Recorder rec;
};

// Only the part of a hit above the armour is taken: a hit of 4 on armour 3 costs one point, 10 -
// (4 - 3) = 9. A hit that does not exceed the armour leaves the health unwritten, so listeners
// hear nothing.
TEST_F(CommandTest, DamageGoesThroughArmour) {
    struct Case {
        int armour, health, hit, expected;
        bool notified;
    };
    const Case cases[] = {
        {3, 10, 3, 10, false},   // equal to the armour
        {3, 10, 2, 10, false},   // below it
        {3, 10, 4, 9, true},     // one point above it
        {0, 5, 8, -3, true},     // not floored at zero
        {2, 10, -5, 10, false},  // a negative hit heals nobody
    };
    for (const Case& c : cases) {
        ModelGamePlay::ConstantResitant = c.armour;
        ModelGamePlay::PlayerHealth.SetValue(c.health);
        // Setting the starting health has just notified the recorder too, so its entries are
        // removed before the command runs.
        rec.seen.clear();
        DamageCommand().Execute(c.hit);
        EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), c.expected) << "armour " << c.armour << " hit " << c.hit;
        EXPECT_EQ(rec.seen.size(), c.notified ? 1u : 0u) << "armour " << c.armour << " hit " << c.hit;
    }
}

TEST_F(CommandTest, HealingIsCappedAndAlwaysWrites) {
    ModelGamePlay::PlayerMaxHealht = 100;
    ModelGamePlay::PlayerHealth.SetValue(90);
    // 90 + 30 = 120 is cut to the maximum of 100.
    RestoreCommand().Execute(30);
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), 100);
    rec.seen.clear();
    RestoreCommand().Execute(5);   // already full
    // The value does not change, yet it is written and listeners are told. Code that reacts to
    // health must not take a notification as proof of a change.
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"health=100"}));
}

// The level picks the table row, with the last row standing in beyond the end, and the new total
// must be greater than that row. A credit gives at most one level: 1000 at level 0 passes the row
// of 10, gives level 1 and leaves experience 0, although 1000 would also pass the later rows.
TEST_F(CommandTest, ExperienceLevelsUpOnlyAboveTheThreshold) {
    struct Case {
        int level, exp, credit;
        int expectedLevel, expectedExp;
    };
    ModelGamePlay::ExpLevelUpRequire = {10, 20, 30};
    const Case cases[] = {
        {0, 0, 10, 0, 10},     // exactly the threshold: no level
        {0, 10, 1, 1, 0},      // one above: level up, experience back to 0
        {0, 0, 1000, 1, 0},    // one level per credit, surplus lost
        {2, 0, 31, 3, 0},      // last row
        {7, 0, 30, 7, 30},     // past the table the last row serves
        {7, 0, 31, 8, 0},
    };
    for (const Case& c : cases) {
        // Level and experience are both set for every case, because the previous one has left its
        // own results in the shared state.
        ModelGamePlay::PlayerLevel.SetValue(c.level);
        ModelGamePlay::ExpPlayer.SetValue(c.exp);
        ExpAddCommand().Execute(c.credit);
        EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), c.expectedLevel) << "level " << c.level << " credit " << c.credit;
        EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), c.expectedExp) << "level " << c.level << " credit " << c.credit;
    }
}

TEST_F(CommandTest, LevelListenerRunsWhileTheCreditIsStillHeld) {
    ModelGamePlay::ExpLevelUpRequire = {10};
    ExpAddCommand().Execute(15);
    // 15 is above 10, so three writes follow in a fixed order: the credit, the level, then the
    // return to 0. With the last two swapped, a level listener would read an experience of 0.
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"exp=15", "level=1 exp=15", "exp=0"}));
}

// Without a table there is no threshold, so credits just add up, 50 + 50 = 100, and the level
// stays at 0. The problem is logged for the first credit and not repeated for the second.
TEST_F(CommandTest, EmptyLevelTableCreditsAndLogsOnce) {
    vk::LogCapture log;
    ExpAddCommand().Execute(50);
    ExpAddCommand().Execute(50);
    EXPECT_EQ(ModelGamePlay::ExpPlayer.Value(), 100);
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 0);
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 1);

    // Once a table has been seen, a later empty table is reported again.
    ModelGamePlay::ExpLevelUpRequire = {1000};
    // 101 is not above 1000, so nothing levels up. The credit matters only because it lets the
    // command see a filled table, which makes the next empty one count as new.
    ExpAddCommand().Execute(1);
    ModelGamePlay::ExpLevelUpRequire.clear();
    ExpAddCommand().Execute(1);
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 2);
}

// The position drops its height, 7 becoming 0, while the centre position keeps all three
// coordinates.
TEST(ModelGamePlay, PlayerPositionLiesOnTheGround) {
    ModelGamePlay::SetPlayerPosition({3, 7, -2});
    EXPECT_EQ(ModelGamePlay::PlayerPosition(), glm::vec3(3, 0, -2));
    ModelGamePlay::SetPlayerCenterPos({3, 7, -2});
    EXPECT_EQ(ModelGamePlay::PlayerCenterPos(), glm::vec3(3, 7, -2));
    // There is no fixture here to clean up, so the test returns the static state to its initial
    // values itself.
    ModelGamePlay::Reset();
}

// A component of the test scene that adds the run-start bonuses the way the mecha does.
struct RunStarter : vk::Component {
    // Static, because each load builds a new component and the test has to count over all of them.
    static inline int builtCount = 0;
    static inline std::vector<std::string> seen;
    void OnHealth(int v) { seen.push_back("health " + std::to_string(v)); }
    // Adds to the values instead of setting them, so anything left from an earlier run shows up in
    // the sum.
    void Awake() override {
        ++builtCount;
        ModelGamePlay::ConstantResitant += 2;
        ModelGamePlay::ExpGetRadius += 1.5f;
        ModelGamePlay::HealthIncreasePerSecond += 1;
        ModelGamePlay::PlayerHealth.OnValueChanged += {this, &RunStarter::OnHealth};
        ModelGamePlay::PlayerBodyTrans = &transform();
    }
};

TEST(ModelGamePlay, EverySceneLoadStartsFromTheInitialValues) {
    vk::Engine engine;
    RegisterCore(engine);
    engine.RegisterScene("Battle", [] { vk::GameObject::Create("Mecha").AddComponent<RunStarter>(); });
    // The statics keep their contents when the test is repeated in one process, so they start from
    // zero explicitly.
    RunStarter::builtCount = 0;
    RunStarter::seen.clear();

    // The second pass is the real check. The armour must be 2 again, not 4, and the radius 5 + 1.5
    // = 6.5, not 8.
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(engine.LoadSceneNow("Battle"));
        EXPECT_EQ(RunStarter::builtCount, load + 1);
        EXPECT_EQ(ModelGamePlay::ConstantResitant, 2);
        EXPECT_FLOAT_EQ(ModelGamePlay::ExpGetRadius, 6.5f);
        EXPECT_EQ(ModelGamePlay::HealthIncreasePerSecond, 1);
        EXPECT_TRUE(ModelGamePlay::PlayerBodyTrans);

        // What the run leaves behind must not reach the next load.
        ModelGamePlay::PlayerLevel.SetValue(4);
        ModelGamePlay::CoinNum.SetValue(9);
        ModelGamePlay::Weapons.emplace_back();
        ModelGamePlay::ExpLevelUpRequire = {1, 2};
        ModelGamePlay::WeaponFilled = true;
        ModelGamePlay::sfExist.push_back(SupportingForceType::TankMG);
    }
    // Only the new scene's component listens: one notification, not one per load.
    RunStarter::seen.clear();
    // Two components have added a listener by now, one for each load. A second entry in the list
    // would mean that the one from the first scene was still being called.
    ModelGamePlay::PlayerHealth.SetValue(3);
    EXPECT_EQ(RunStarter::seen, (std::vector<std::string>{"health 3"}));

    // An empty scene adds no bonuses, so the bare initial values can be seen: armour 0, radius 5
    // and no listeners at all.
    engine.RegisterScene("Empty", [] {});
    ASSERT_TRUE(engine.LoadSceneNow("Empty"));
    EXPECT_FALSE(ModelGamePlay::PlayerBodyTrans);
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 0);
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 0);
    EXPECT_TRUE(ModelGamePlay::Weapons.empty());
    EXPECT_TRUE(ModelGamePlay::ExpLevelUpRequire.empty());
    EXPECT_TRUE(ModelGamePlay::sfExist.empty());
    EXPECT_FALSE(ModelGamePlay::WeaponFilled);
    EXPECT_EQ(ModelGamePlay::ConstantResitant, 0);
    EXPECT_FLOAT_EQ(ModelGamePlay::ExpGetRadius, 5.0f);
    EXPECT_TRUE(ModelGamePlay::PlayerHealth.OnValueChanged.Empty());
}

// The list holds references that notice the destruction of their object. The entry itself stays in
// the list, so code that walks it has to test each entry before use.
TEST(ModelGamePlay, SceneReferencesReadAsNoneOnceDestroyed) {
    vk::Engine engine;
    engine.RegisterScene("Empty", [] {});
    engine.LoadSceneNow("Empty");
    vk::GameObject& ally = vk::GameObject::Create("Ally");
    ModelGamePlay::SFTransforms.emplace_back(ally.transform());
    EXPECT_EQ(ModelGamePlay::SFTransforms[0].Get(), &ally.transform());
    vk::Destroy(&ally);
    // No frame runs between the destruction and this check, so the reference reads as none at once
    // and not just from the next frame.
    EXPECT_FALSE(ModelGamePlay::SFTransforms[0]);
    // Removes the stale entry from the static list, which would otherwise be seen by later tests.
    ModelGamePlay::Reset();
}

}  // namespace
}  // namespace game
