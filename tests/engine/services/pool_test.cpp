/*
 * Checks the object pool: copies of a template are taken or lent, switched on, returned, and
 * handed out again. The fixture builds an engine with the tween system, the service templates, a
 * "Bullet" template and a loaded scene, in that order, because the pool manager is itself made
 * from a template and lives in the scene. A probe component on each bullet records what was true
 * when it was switched on, so the tests can tell placing before enabling from placing after it.
 * Later tests cover loans, tweens, delayed returns and scene reloads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/Pool.h"
#include "engine/services/Tween.h"

using namespace vk;

namespace {

// Notes where it stands whenever it is switched on.
struct Probe : Component {
    // World position seen inside OnEnable. A copy placed after being switched on would leave its
    // old position here.
    glm::vec3 enabledAt{0.0f};
    Transform* enabledUnder = nullptr;
    int enables = 0;
    int disables = 0;
    void OnEnable() override {
        enabledAt = transform().Position();
        enabledUnder = transform().Parent();
        ++enables;
    }
    void OnDisable() override { ++disables; }
};

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        // Tweens run on this system, and the tests for killed tweens and delayed returns step it
        // through engine.Frame.
        engine.AddSystem<TweenSystem>();
        RegisterServiceTemplates(engine);
        engine.RegisterTemplate("Bullet", [](GameObject& root) {
            root.AddComponent<Probe>();
            root.transform().SetLocalScale(glm::vec3(0.5f));
            GameObject::Create("BulletSelf", &root.transform());
        });
        engine.RegisterScene("Battle", [] { GameObject::Create("Area Bullets"); });
        engine.LoadSceneNow("Battle");
        area = &GameObject::Find("Area Bullets")->transform();
        // Moving the parent off the origin separates world from local coordinates: a copy asked
        // for at (1, 2, 3) would stand at (101, 2, 3) if the position were taken as local.
        area->SetPosition({100.0f, 0.0f, 0.0f});
    }
    PoolManager& Pool() {
        PoolManager* p = PoolManager::Instance();
        // ASSERT_NE cannot be used here because it returns without a value, and this function
        // returns a reference.
        EXPECT_NE(p, nullptr);
        return *p;
    }
    Engine engine;
    Transform* area = nullptr;
};

TEST_F(PoolTest, NewAndReusedCopiesArePlacedBeforeOnEnable) {
    const glm::quat turn = AngleAxis(90.0f, {0, 1, 0});
    GameObject* first = Pool().Take("Bullet", {1.0f, 2.0f, 3.0f}, turn, area);
    ASSERT_NE(first, nullptr);
    Probe* probe = first->GetComponent<Probe>();
    EXPECT_EQ(probe->enabledUnder, area);
    EXPECT_NEAR(glm::distance(probe->enabledAt, glm::vec3(1, 2, 3)), 0.0f, 1e-4f);

    // Stands for a change made during use; the reused copy must not keep it.
    first->transform().SetLocalScale(glm::vec3(7.0f));
    Pool().Return(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(probe->disables, 1);
    EXPECT_EQ(Pool().IdleCount("Bullet"), 1);

    GameObject* again = Pool().Take("Bullet", {-4.0f, 0.0f, 9.0f}, turn, nullptr);
    EXPECT_EQ(again, first);   // reused
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(probe->enables, 2);
    EXPECT_EQ(probe->enabledUnder, nullptr);
    EXPECT_NEAR(glm::distance(probe->enabledAt, glm::vec3(-4, 0, 9)), 0.0f, 1e-4f);
    EXPECT_NEAR(AngleBetween(again->transform().Rotation(), turn), 0.0f, 1e-2f);
    EXPECT_FLOAT_EQ(again->transform().LocalScale().x, 0.5f);   // the template's scale again

    Pool().Return(again);
    // Without a position the copy goes to its parent's origin, which is (100, 0, 0) in the world,
    // and not to where it was last used.
    GameObject* underArea = Pool().Take("Bullet", area);
    EXPECT_EQ(underArea, first);
    EXPECT_EQ(probe->enabledUnder, area);
    EXPECT_NEAR(glm::distance(probe->enabledAt, glm::vec3(100, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(PoolTest, CopiesDestroyedFromOutsideAreNeverHandedOutAgain) {
    GameObject* resting = Pool().Take("Bullet", area);
    GameObject* flying = Pool().Take("Bullet", area);
    Pool().Return(resting);
    Destroy(resting);   // destroyed while waiting in the pool
    Destroy(flying);    // destroyed while in use...
    Pool().Return(flying);   // ...and returned afterwards
    engine.Frame(0.02f);
    // Neither copy may count as idle: one was destroyed after entering the pool, the other before
    // its return.
    EXPECT_EQ(Pool().IdleCount("Bullet"), 0);
    GameObject* fresh = Pool().Take("Bullet", area);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    // One enable in total shows a newly made object, as a reused copy would already have counted
    // its earlier use.
    EXPECT_EQ(fresh->GetComponent<Probe>()->enables, 1);
}

TEST_F(PoolTest, ReturningAForeignObjectDestroysItAndReturningTwiceDoesNothing) {
    GameObject& stranger = GameObject::Create("Stranger", area);
    Pool().Return(&stranger);
    EXPECT_FALSE(stranger.IsAlive());

    GameObject* b = Pool().Take("Bullet", area);
    Pool().Return(b);
    // If the second return put the copy into the idle list again, the two Takes below would hand
    // the same object to two users.
    Pool().Return(b);
    EXPECT_EQ(Pool().IdleCount("Bullet"), 1);
    EXPECT_EQ(b->GetComponent<Probe>()->disables, 1);
    GameObject* x = Pool().Take("Bullet", area);
    GameObject* y = Pool().Take("Bullet", area);
    EXPECT_NE(x, y);
}

TEST_F(PoolTest, ALoanEndsWhenItsCopyGoesBackAndStaysEndedWhenTheCopyIsLentAgain) {
    // A loan is a handle to one lending, not to the object: it turns false when the copy goes
    // back, whoever returns it. The quaternion has w first, so (1, 0, 0, 0) is no rotation.
    PoolLoan first = Pool().Lend("Bullet", {1.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0), area);
    ASSERT_TRUE(first);
    GameObject* copy = first.Get();
    EXPECT_EQ(copy->transform().Parent(), area);
    Pool().Return(copy);   // sent back by someone else
    EXPECT_FALSE(first);

    PoolLoan second = Pool().Lend("Bullet", area);
    ASSERT_EQ(second.Get(), copy) << "the same copy, lent again";
    EXPECT_FALSE(first) << "the old loan does not come back to life";
    // The old loan points at a copy that is now out under the second loan, so this must do
    // nothing. Comparing objects alone could not tell the two lendings apart.
    Pool().Return(first);
    EXPECT_TRUE(copy->ActiveSelf()) << "returning through the old loan leaves the new lending alone";
    EXPECT_EQ(Pool().IdleCount("Bullet"), 0);

    Pool().Return(second);
    EXPECT_FALSE(second);
    EXPECT_EQ(Pool().IdleCount("Bullet"), 1);

    PoolLoan third = Pool().Lend("Bullet", area);
    ASSERT_TRUE(third);
    Destroy(third.Get());
    EXPECT_FALSE(third) << "a destroyed copy ends its loan";
    EXPECT_FALSE(Pool().Lend("Nothing")) << "an unknown template lends nothing";
}

TEST_F(PoolTest, ThePrepareStepRunsOnEveryLentCopyAndOnAReusedOneBeforeItIsSwitchedOn) {
    std::vector<bool> activeWhenPrepared;
    auto prepare = [&](GameObject& o) {
        // Notes whether the copy was already on. A new copy is prepared when active, a reused one
        // while still off, which gives {true, false} below.
        activeWhenPrepared.push_back(o.ActiveSelf());
        o.transform().Find("BulletSelf")->gameObject().SetActive(true);
    };
    PoolLoan fresh = Pool().Lend("Bullet", area, prepare);
    ASSERT_TRUE(fresh);
    GameObject* copy = fresh.Get();
    // Taken after the first lending, so the check at the end counts just the one switch-on of the
    // second.
    const int enables = copy->GetComponent<Probe>()->enables;
    copy->transform().Find("BulletSelf")->gameObject().SetActive(false);   // what a flight might do
    Pool().Return(fresh);

    PoolLoan again = Pool().Lend("Bullet", {2.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0), area, prepare);
    ASSERT_EQ(again.Get(), copy);
    EXPECT_EQ(activeWhenPrepared, (std::vector<bool>{true, false})) << "a reused copy is prepared while off";
    EXPECT_TRUE(copy->transform().Find("BulletSelf")->gameObject().ActiveSelf());
    EXPECT_EQ(copy->GetComponent<Probe>()->enables, enables + 1);
}

TEST_F(PoolTest, ReturnKillsTweensOnTheCopyAndItsChildren) {
    GameObject* b = Pool().Take("Bullet", area);
    // Both tweens last 2 s and get 0.1 s before the return, so they are still running then. Left
    // alive, they would go on moving an idle copy or its next user.
    Tween sink = tween::MoveY(b->transform(), -3.0f, 2.0f);
    Tween child = tween::LocalMoveX(b->transform().Find("BulletSelf")->gameObject().transform(), 1.0f, 2.0f);
    engine.Frame(0.1f);
    Pool().Return(b);
    EXPECT_FALSE(sink.IsActive());
    EXPECT_FALSE(child.IsActive());
}

TEST_F(PoolTest, DelayedReturnWaitsInGameTimeAndIsDroppedIfTheCopyCameBackMeanwhile) {
    GameObject* b = Pool().Take("Bullet", area);
    Pool().Return(b, 1.0f);
    // Nine frames make 0.9 s of the 1 s delay. The five frames at time scale zero must add
    // nothing, or 1.4 s would have passed; the single frame after them completes the delay.
    for (int i = 0; i < 9; ++i) engine.Frame(0.1f);
    EXPECT_TRUE(b->ActiveSelf());
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
    EXPECT_TRUE(b->ActiveSelf());
    Time::SetTimeScale(1.0f);
    engine.Frame(0.1f);
    EXPECT_FALSE(b->ActiveSelf());

    // Returned at once and handed out again before the delay is over: the new use is left alone.
    GameObject* c = Pool().Take("Bullet", area);
    ASSERT_EQ(c, b);
    // Two returns for one use: the delayed one is still pending when the immediate one takes
    // effect, and it has to lapse then.
    Pool().Return(c, 0.5f);
    Pool().Return(c);
    GameObject* d = Pool().Take("Bullet", area);
    ASSERT_EQ(d, c);
    // 0.8 s runs past the 0.5 s delay, so a pending return that was still in force would have
    // switched the copy off by now.
    for (int i = 0; i < 8; ++i) engine.Frame(0.1f);
    EXPECT_TRUE(d->ActiveSelf());
}

TEST_F(PoolTest, PoolBelongsToTheSceneAndIsMadeAgainAfterAReload) {
    Ref<PoolManager> before(&Pool());
    GameObject* b = Pool().Take("Bullet", area);
    Pool().Return(b);
    engine.LoadScene("Battle");
    engine.Frame(0.02f);
    // Existing looks without creating, so it has to be asked before Instance, which makes a new
    // manager on demand.
    EXPECT_EQ(PoolManager::Existing(), nullptr);
    PoolManager* after = PoolManager::Instance();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(before);   // the old one went with its scene
    EXPECT_EQ(after->IdleCount("Bullet"), 0);
    EXPECT_EQ(after->gameObject().Name(), PoolManager::kTemplateName);
}

TEST_F(PoolTest, UnknownTemplatesAreLoggedAndGiveNothing) {
    LogCapture log;
    EXPECT_EQ(Pool().Take("Nope", area), nullptr);
    EXPECT_TRUE(log.Contains("Missing template \"Nope\""));
}

TEST(PoolWithoutTemplate, MissingPoolTemplateIsLogged) {
    // This engine gets no service templates, so Instance has nothing to build from and gives null.
    Engine engine;
    LogCapture log;
    EXPECT_EQ(PoolManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("SYS Pool Manager"));
}

}  // namespace
