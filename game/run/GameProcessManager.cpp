#include "game/run/GameProcessManager.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/Commands.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/core/ReadFromFile.h"
#include "engine/services/Pool.h"

namespace game {

namespace {
vk::Ref<GameProcessManager> g_instance;
}

GameProcessManager* GameProcessManager::Instance() { return g_instance.Get(); }

void GameProcessManager::Awake() {
    if (!g_instance) {
        g_instance = this;
        isInstance_ = true;
    } else {
        vk::Destroy(&gameObject());
    }
    RegisterEvent();
}

void GameProcessManager::OnDestroy() {
    UnRegisterEvent();
    if (isInstance_ && g_instance.Get() == this) g_instance.Reset();
}

void GameProcessManager::RegisterEvent() {
    GameInitEvent::Register({this, &GameProcessManager::InitData});
    GameStartEvent::Register({this, &GameProcessManager::StartGameProcess});
    GameFailEvent::Register({this, &GameProcessManager::EndGameProcess});
    GameWinEvent::Register({this, &GameProcessManager::EndGameProcess});
    GameWinEvent::Register({this, &GameProcessManager::PlayAudioWin});
}

void GameProcessManager::UnRegisterEvent() {
    GameInitEvent::UnRegister({this, &GameProcessManager::InitData});
    GameStartEvent::UnRegister({this, &GameProcessManager::StartGameProcess});
    GameFailEvent::UnRegister({this, &GameProcessManager::EndGameProcess});
    GameWinEvent::UnRegister({this, &GameProcessManager::EndGameProcess});
    GameWinEvent::UnRegister({this, &GameProcessManager::PlayAudioWin});
}

void GameProcessManager::Start() { GameInitEvent::Trigger(); }

void GameProcessManager::InitData() {
    ReadFromFile::CsvReader::ReadCSVFromResource(ReadFromFile::FileName::PlayerExpRequire,
                                                 ModelGamePlay::ExpLevelUpRequire);
}

void GameProcessManager::StartGameProcess() {
    gameCounter_ = StartRoutine(Counter());
    ModelGamePlay::CoinNum.SetValue(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin));
}

vk::Routine GameProcessManager::Counter() {
    int timer = recordCounter_ != 0 ? recordCounter_ : secondsInGame_;
    while (true) {
        if (timer <= 0) {
            GameWinEvent::Trigger();
            UICounterEvent::Trigger(0);
            co_return;
        }
        co_await vk::WaitForSeconds(1.0f);
        timer -= 1;
        UICounterEvent::Trigger(timer);
        recordCounter_ = timer;
    }
}

void GameProcessManager::EndGameProcess() {
    if (vk::GameObject* area = vk::GameObject::Find(ModelName::BulletArea)) {
        std::vector<vk::GameObject*> bullets;
        for (vk::Transform* child : area->transform().Children()) bullets.push_back(&child->gameObject());
        if (vk::PoolManager* pool = vk::PoolManager::Instance())
            for (vk::GameObject* b : bullets) pool->Return(b);
    }
    if (gameCounter_) StopRoutine(gameCounter_);
}

void GameProcessManager::PlayAudioWin() {
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get()) sounds->PlayAudio(AudioIndex::Victory);
}

void GameProcessManager::ClaimGameFailAfterAds() {
    vk::log::Info("广告奖励：复活");
    ReviveEvent::Trigger();
    for (vk::GameObject* b : vk::GameObject::FindAllWithTag(ModelTag::BulletEnemy)) vk::Destroy(b);
    for (vk::GameObject* b : vk::GameObject::FindAllWithTag(ModelTag::BulletPlayer)) vk::Destroy(b);
    gameCounter_ = StartRoutine(Counter());
}

void GameProcessManager::ClaimGameWinAfterAds() {
    vk::log::Info("广告奖励：获得双倍的奖励");
    ModelGamePlay::CoinNum.SetValue(ModelGamePlay::CoinNum.Value() * 2);
    StoreCoins();
}

void GameProcessManager::StoreCoins() {
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, ModelGamePlay::CoinNum.Value());
}

void GameProcessManager::ClaimGameFail() {
    StoreCoins();
    vk::Engine& engine = vk::Engine::Current();
    engine.LoadScene(engine.ActiveSceneName());
}

void GameProcessManager::ClaimGameWin() { ClaimGameFail(); }

void GameProcessManager::GamePause() { vk::Time::SetTimeScale(0.0f); }
void GameProcessManager::GameResume() { vk::Time::SetTimeScale(1.0f); }
void GameProcessManager::GameQuit() { vk::Engine::Current().RequestQuit(); }

void GameProcessManager::StopAllCoroutinesOnAllObjects() {
    for (vk::Component* c : vk::FindObjectsOfType<vk::Component>()) c->StopAllRoutines();
}

void GameProcessManager::Update() {
    if (DeveloperKeys) DebugKeys();
}

void GameProcessManager::DebugKeys() {
    using vk::Input;
    using vk::Key;
    if (Input::GetKeyDown(Key::F)) ModelGamePlay::PlayerLevel.SetValue(ModelGamePlay::PlayerLevel.Value() + 1);
    if (Input::GetKeyDown(Key::S)) ModelGamePlay::CoinNum.SetValue(ModelGamePlay::CoinNum.Value() + 1);
    if (Input::GetKeyDown(Key::D)) ModelGamePlay::PlayerHealth.SetValue(ModelGamePlay::PlayerHealth.Value() - 1000);
    if (Input::GetKeyDown(Key::G)) PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 2000);
}

}  // namespace game
