/*
 * Carries an experience orb from drop to payout: ExpDrop takes one from the pool and enters it in
 * expList_ and grid_, RefreshExps finds the ones near the mecha each frame, and Credit pays and
 * returns the object after a delay. The grid stores positions in expList_, so entries are
 * overwritten in place, and the two are emptied together when a run starts. Game events switch the
 * pick-up on and off by filling or emptying refreshExps_, which Update calls while it is set.
 */
#include "game/run/ExperienceManager.h"

#include "engine/core/Engine.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "engine/services/Rounding.h"
#include "engine/services/Tween.h"
#include "game/core/GeometryUtils.h"
#include "game/core/Commands.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/core/SceneInstance.h"

namespace game {

namespace {
SceneInstance<ExperienceManager> g_instance;
constexpr float kMaxTilt = 60.0f;
const glm::vec3 kSmallOrbOffset(0.4f, 0.4f, 0.4f);
}  // namespace

ExperienceManager* ExperienceManager::Instance() { return g_instance.Get(); }

void ExperienceManager::Awake() {
    g_instance.Claim(*this);
    GameStartEvent::Register({this, &ExperienceManager::OnGameStart});
    GameWinEvent::Register({this, &ExperienceManager::StopActions});
    GameFailEvent::Register({this, &ExperienceManager::StopActions});
    ReviveEvent::Register({this, &ExperienceManager::OnPlayerRevive});
}

void ExperienceManager::OnDestroy() {
    GameStartEvent::UnRegister({this, &ExperienceManager::OnGameStart});
    GameWinEvent::UnRegister({this, &ExperienceManager::StopActions});
    GameFailEvent::UnRegister({this, &ExperienceManager::StopActions});
    ReviveEvent::UnRegister({this, &ExperienceManager::OnPlayerRevive});
    g_instance.Release(*this);
}

void ExperienceManager::OnGameStart() {
    expList_.clear();
    grid_.Clear();
    refreshExps_ = [this] { RefreshExps(); };
    ModelGamePlay::ExpGetRadius += PrefsStorage::LoadPrefsData_Float(PrefsStorage::PrefsName::fExpGetRadius);
}

void ExperienceManager::StopActions() { refreshExps_ = nullptr; }

// Unlike OnGameStart this keeps the list and the grid, so orbs left lying at the defeat can be
// picked up again.
void ExperienceManager::OnPlayerRevive() { refreshExps_ = [this] { RefreshExps(); }; }

void ExperienceManager::Update() {
    if (refreshExps_) refreshExps_();
}

void ExperienceManager::ExpDrop(int value, const glm::vec3& pos) {
    const float tilt = vk::Random::Global().Range(-kMaxTilt, kMaxTilt);
    const bool small = value < kLargeOrbFrom;
    vk::PoolManager* pool = vk::PoolManager::Instance();
    vk::GameObject* orb = pool ? pool->Take(small ? ExpObj01 : ExpObj05, &transform()) : nullptr;
    if (!orb) return;
    orb->transform().SetPosition(small ? pos + kSmallOrbOffset : pos);
    orb->transform().SetEulerAngles({tilt, 0.0f, 0.0f});
    if (gridVersion_ != transform().WorldVersion()) RefillGrid();
    for (size_t i = 0; i < expList_.size(); ++i)
        if (expList_[i].expTrans == &orb->transform()) {
            expList_[i] = ExpState{orb->transform(), vk::RoundToEven(double(value) * expRatio_), true};
            grid_.Insert(int(i), orb->transform().Position());
            return;
        }
    expList_.push_back(ExpState{orb->transform(), value, true});
    grid_.Insert(int(expList_.size() - 1), orb->transform().Position());
}

void ExperienceManager::RefillGrid() {
    grid_.Clear();
    for (size_t i = 0; i < expList_.size(); ++i)
        if (expList_[i].active && expList_[i].expTrans) grid_.Insert(int(i), expList_[i].expTrans->Position());
    gridVersion_ = transform().WorldVersion();
}

void ExperienceManager::RefreshExps() {
    const glm::vec3 centre = ModelGamePlay::PlayerCenterPos();
    if (gridVersion_ != transform().WorldVersion()) RefillGrid();
    grid_.Near(centre, ModelGamePlay::ExpGetRadius, near_);
    for (int i : near_) {
        ExpState& e = expList_[size_t(i)];
        if (!e.active || !e.expTrans) continue;
        // The grid only narrows the choice; this exact test decides, and an orb right on the edge
        // stays: with radius 3, distance 2.9 is picked up and 3.0 is not.
        if (Calculate2D::Distance2D(e.expTrans->Position(), centre) >= ModelGamePlay::ExpGetRadius) continue;
        // Clearing the flag now keeps the next frame from picking up and crediting the same orb
        // again during its flight.
        e.active = false;
        grid_.Erase(i);
        vk::tween::Move(*e.expTrans, centre, kFlySeconds);
        StartRoutine(Credit(e.expTrans, e.expValue));
    }
}

// The reference is taken by value because the routine outlives the loop that started it, and
// expList_ may move its entries when it grows during the wait.
vk::Routine ExperienceManager::Credit(TransformRef orb, int value) {
    co_await vk::WaitForSecondsRealtime(kCreditDelay);
    if (!orb) co_return;
    ExpAddCommand().Execute(value);
    if (vk::PoolManager* pool = vk::PoolManager::Instance()) pool->Return(&orb->gameObject());
}

}  // namespace game
