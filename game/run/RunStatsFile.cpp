/*
 * Writes CSV rows from the run's events: the handlers keep the clock and running_, and Write
 * gathers the numbers from the spawner, the allies' manager and the run state. Play time is the
 * stretch banked in playedBefore_ plus the game time since resumedAt_, so an ending banks and a
 * revive just moves resumedAt_. Tank ids are kept until the next start, so the count carries on
 * through a revive.
 */
#include "game/run/RunStatsFile.h"

#include "engine/core/Time.h"
#include "game/allies/SupportingForceManager.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "game/enemies/EnemySpawnManager.h"

namespace game {

RunStatsFile::RunStatsFile(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {
    // Without a file no handler is registered, so Write can use file_ unchecked; the destructor
    // makes the same test before it unregisters.
    if (!file_) return;
    std::fputs("time,enemies,allies,tanks,level,health,coins,event\n", file_.get());
    GameStartEvent::RegisterAfter({this, &RunStatsFile::OnStart});   // once the run is set up
    UICounterEvent::Register({this, &RunStatsFile::OnTick});
    GameWinEvent::Register({this, &RunStatsFile::OnWin});
    GameFailEvent::Register({this, &RunStatsFile::OnFail});
    ReviveEvent::RegisterAfter({this, &RunStatsFile::OnRevive});
}

RunStatsFile::~RunStatsFile() {
    if (!file_) return;
    GameStartEvent::UnRegisterAfter({this, &RunStatsFile::OnStart});
    UICounterEvent::UnRegister({this, &RunStatsFile::OnTick});
    GameWinEvent::UnRegister({this, &RunStatsFile::OnWin});
    GameFailEvent::UnRegister({this, &RunStatsFile::OnFail});
    ReviveEvent::UnRegisterAfter({this, &RunStatsFile::OnRevive});
}

void RunStatsFile::OnStart() {
    running_ = true;
    playedBefore_ = 0.0;
    resumedAt_ = vk::Time::Elapsed();
    tankIds_.clear();
    Write("start");
}

void RunStatsFile::OnTick(int) {
    if (running_) Write("");
}

void RunStatsFile::OnWin() {
    if (!running_) return;
    Write("victory");
    playedBefore_ = PlayTime();
    running_ = false;
}

void RunStatsFile::OnFail() {
    if (!running_) return;
    Write("defeat");
    // Banked after the row is written, since Write calls PlayTime too and would count the stretch
    // twice. Started at 10 and lost at 130, the bank holds 120; revived at 150, a tick at 160
    // gives 120 + 10 = 130.
    playedBefore_ = PlayTime();
    running_ = false;
}

void RunStatsFile::OnRevive() {
    running_ = true;
    resumedAt_ = vk::Time::Elapsed();
    Write("revive");
}

double RunStatsFile::PlayTime() const { return playedBefore_ + (vk::Time::Elapsed() - resumedAt_); }

void RunStatsFile::Write(const char* event) {
    int enemies = 0;
    if (const EnemySpawnManager* spawner = EnemySpawnManager::Instance()) {
        for (const auto& e : spawner->enemies) {
            if (!e) continue;
            if (!e->EnemyIsDead()) ++enemies;
            // A tank's record keeps its tank until 5.5 s after its death, so a scan a second
            // sees every tank, however short its life.
            if (dynamic_cast<const EnemyManagerBaseTank*>(e->EManager.Get())) tankIds_.insert(e->EnemyID());
        }
    }
    int allies = 0;
    if (const SupportingForceManager* sf = SupportingForceManager::Instance())
        for (int n : sf->CurrAliveSFNum) allies += n;
    std::fprintf(file_.get(), "%.3f,%d,%d,%zu,%d,%d,%d,%s\n", PlayTime(), enemies, allies, tankIds_.size(),
                 ModelGamePlay::PlayerLevel.Value(), ModelGamePlay::PlayerHealth.Value(),
                 ModelGamePlay::CoinNum.Value(), event);
    // Flushed row by row, so finished rows are not left in the stdio buffer if the program ends
    // abruptly.
    std::fflush(file_.get());
}

}  // namespace game
