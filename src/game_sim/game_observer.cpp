/*
 * Turns each stepped frame into trace records, partly by comparing the game with what the watches
 * remember from earlier frames, partly by reading the world's event log from where the last read
 * stopped. AfterFrame drives it: it rebinds when the scene's manager changes, searches for new
 * objects when the object count changes, then runs the watchers in a fixed order, which is also
 * the order of the trace lines. Rebinding drops what belongs to the old scene but carries over the
 * run's tally, the time scale and the log position. State builds its snapshot from the same
 * watches.
 */
#include "game_sim/game_observer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>

#include "game_core/data_manager.h"
#include "game_core/game_events.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "game_sim/scripted_player.h"
#include "lancer/player_arrow_controller.h"
#include "level_objects/crack_pooler.h"
#include "level_objects/enemy.h"
#include "level_objects/level_event.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/store/prefs_store.h"
#include "presentation/camera_zoom_and_focus.h"
#include "services/currency_manager.h"
#include "sim/trace.h"

namespace lancer::game_sim {
namespace {

// By game_core::Power.
constexpr std::array<const char*, 4> kPowers = {"fire", "electric", "aim-lock", "ice-lock"};
// Skewered bodies are traced every this many frames of the flight and of the first seconds after it.
constexpr int kCarriedEvery = 10;
// Frame 0 is the landing itself, so a body that stays put is traced at frames 0, 10, 20 and so on
// up to 120, 13 times in all.
constexpr int kCarriedAfterLanding = 120;

nlohmann::json Point(glm::vec3 p) {
  return nlohmann::json::array({p.x, p.y, p.z});
}

// The order of the tests decides: a dead lancer is "dead" even with its launch flags still set,
// and a tweening one is "launched" even if isAiming is set. With no flag set it is "landed", which
// includes a lancer that has not moved yet.
std::string StateOf(const lancers::PlayerArrowController& lancer) {
  if (lancer.isDead) return "dead";
  if (lancer.isTweening || lancer.isLaunched) return "launched";
  if (lancer.isAiming) return "swinging";
  return "landed";
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->ActiveSelf();
}

// The null test matters: without it, a missing subject would match an event whose own subject ref
// yields null.
bool About(const game_core::GameEvent& event, const engine::Component* subject) {
  return subject && event.subject.Get() == subject;
}

// The computer flag wins if both are set. "player" is only the fallback here; Rescan decides who
// the player's lancer is by comparing with the manager's playerArrow.
const char* RoleOf(const lancers::PlayerArrowController& lancer) {
  if (lancer.isAIObj) return "computer";
  if (lancer.isCloneObj) return "clone";
  return "player";
}

}  // namespace

void GameObserver::LaunchEnding() {
  Forget();
  // The next launch's world keeps a log of its own.
  eventsRead_ = 0;
}

// Assigning a fresh observer returns each field to its default, so a new field is forgotten too
// unless it is saved before the assignment and put back after it. hadManager_ is cleared as well;
// Bind restores it itself, while after LaunchEnding it stays false, so the first gameplay scene of
// the next launch does not count as a reload.
void GameObserver::Forget() {
  // What the run as a whole saw, and how it is watched, outlive the scenes and launches.
  Tally tally = std::move(tally_);
  const float timeScale = timeScale_;
  const std::uint64_t eventsRead = eventsRead_;
  *this = GameObserver(options_);
  tally_ = std::move(tally);
  timeScale_ = timeScale;
  eventsRead_ = eventsRead;
}

void GameObserver::AfterFrame(engine::World& world, sim::Trace& trace) {
  // Done before the return for a missing manager, so sounds are traced outside the gameplay scene
  // too.
  WatchSounds(world, trace);
  game_core::GameEvents& log = game_core::GameEvents::Of(world);
  const Events events = log.Since(eventsRead_);
  // Moves on even when there is no manager, so events logged outside the gameplay scene are passed
  // over and not handed to the next one.
  eventsRead_ = log.End();
  game_core::GameManager* manager = game_core::GameManager::Instance.Get();
  if (manager != manager_.Get()) Bind(world, manager, trace);
  if (!manager) return;
  // Forget sets objectCount_ back to 0, so the first frame after binding a manager rescans and
  // fills the empty lists.
  if (world.ObjectCount() != objectCount_) Rescan(world);
  // In the order a shot shows them: the level, the lancers, the kills and their signs, the counter they
  // brought down.
  WatchLevel(*manager, trace);
  for (LancerWatch& watch : lancers_) {
    // Must run before WatchCarried, which relies on the state and frame count updated here.
    WatchLancer(watch, events, trace);
    WatchCarried(watch, trace);
  }
  WatchKills(events, trace);
  WatchEvents(trace);
  WatchSigns(events, trace);
  WatchCounter(*manager, trace);
  WatchCracks(trace);
  WatchEffects(world, events, trace);
  WatchEnds(*manager, events, trace);
}

void GameObserver::WatchEnds(game_core::GameManager& manager, Events events, sim::Trace& trace) {
  const int index = manager.CurrentLevelNo();
  // Stays null when there is no player's lancer; About then matches nothing and no loss is
  // recorded.
  const engine::Component* player =
      manager.playerArrow
          ? manager.playerArrow->GetGameObject().GetComponent<lancers::PlayerArrowController>()
          : nullptr;
  for (const game_core::GameEvent& event : events) {
    switch (event.kind) {
      case game_core::GameEventKind::kLevelWon:
        // won_ and lost_ let each result count once per bound scene, however often it is logged.
        // They are independent, so one level can enter both tallies.
        if (won_) break;
        won_ = true;
        tally_.won.push_back(index);
        trace.Add("level", "won", {{"level", index}});
        break;
      case game_core::GameEventKind::kLevelLost:
        // A clone's death ends the level too, but the level is the player's to lose.
        if (lost_ || !About(event, player)) break;
        lost_ = true;
        tally_.lost.push_back(index);
        trace.Add("level", "lost", {{"level", index}});
        break;
      default:
        break;
    }
  }
  // The screens come later, but a won and lost level's lines keep this order.
  for (const game_core::GameEvent& event : events) {
    if (event.kind == game_core::GameEventKind::kCompleteScreen && !completeShown_) {
      completeShown_ = true;
      trace.Add("level", "complete-screen", {{"level", index}});
    } else if (event.kind == game_core::GameEventKind::kFailScreen && !failShown_) {
      failShown_ = true;
      trace.Add("level", "fail-screen", {{"level", index}});
    }
  }
}

// Runs on each change of manager, including to none. In the latter case it only clears the watches
// and remembers that a manager existed, so the next one is still reported as a reload.
void GameObserver::Bind(engine::World& world, game_core::GameManager* manager, sim::Trace& trace) {
  // A reload may pass through frames without a gameplay scene.
  const bool hadManager = hadManager_ || manager_.Get() != nullptr;
  // hadManager is worked out before this call, because Forget clears both values it is read from.
  Forget();
  hadManager_ = hadManager;
  if (!manager) return;
  const bool reload = hadManager_;
  hadManager_ = true;
  manager_ = engine::Ref<game_core::GameManager>(*manager);
  // A reload of the same scene keeps its name, so the framework's scene line would not show it.
  if (reload) trace.Add("scene", "loaded", {{"name", world.ActiveSceneName()}, {"reload", true}});
  // Each crack starts with its present visibility, so one already showing is not reported as newly
  // placed.
  if (level_objects::CrackPooler* pool = level_objects::CrackPooler::Instance.Get()) {
    for (const engine::Ref<engine::GameObject>& crack : pool->pool) cracks_.push_back({crack, Shown(crack)});
  }
}

// Adds watches only for objects not yet in the lists, so known ones keep their name and progress.
// The searches pass true to include inactive objects, which lets a lancer be watched before it
// first appears.
void GameObserver::Rescan(engine::World& world) {
  objectCount_ = world.ObjectCount();
  for (lancers::PlayerArrowController* lancer :
       world.FindObjectsByType<lancers::PlayerArrowController>(true)) {
    const bool known = std::any_of(lancers_.begin(), lancers_.end(), [lancer](const LancerWatch& watch) {
      return watch.lancer.Get() == lancer;
    });
    if (known) continue;
    const bool player = manager_ && &lancer->GetTransform() == manager_->playerArrow.Get();
    LancerWatch watch;
    watch.lancer = engine::Ref<lancers::PlayerArrowController>(*lancer);
    // The number is the count of lancers known at that moment and stays fixed afterwards. If a
    // computer lancer, the player's and a clone are found in that order, they become "computer 0",
    // "player" and "clone 2".
    watch.name =
        player ? std::string("player") : std::string(RoleOf(*lancer)) + " " + std::to_string(lancers_.size());
    // The player's lancer comes first, whatever the creation order.
    if (player) {
      // Inserting at the front shifts the other watches, so no reference or iterator into lancers_
      // may be kept across a rescan.
      lancers_.insert(lancers_.begin(), std::move(watch));
    } else {
      lancers_.push_back(std::move(watch));
    }
  }
  for (level_objects::Enemy* enemy : world.FindObjectsByType<level_objects::Enemy>(true)) {
    const bool known = std::any_of(enemies_.begin(), enemies_.end(),
                                   [enemy](const EnemyWatch& watch) { return watch.enemy.Get() == enemy; });
    if (known) continue;
    // An enemy that is already dead when found starts as reported, so WatchKills writes nothing
    // for it.
    enemies_.push_back({engine::Ref<level_objects::Enemy>(*enemy),
                        enemy->GetGameObject().Name() + " " + std::to_string(enemies_.size()),
                        enemy->isDead});
  }
  for (level_objects::LevelEvent* event : world.FindObjectsByType<level_objects::LevelEvent>(true)) {
    const bool known = std::any_of(events_.begin(), events_.end(),
                                   [event](const EventWatch& watch) { return watch.event.Get() == event; });
    // Starts from the present count, so firings from before the watch began are not traced.
    if (!known) events_.push_back({engine::Ref<level_objects::LevelEvent>(*event), event->TimesFired()});
  }
}

void GameObserver::WatchEvents(sim::Trace& trace) {
  for (EventWatch& watch : events_) {
    const level_objects::LevelEvent* event = watch.event.Get();
    // Compares counts instead of reading the log, so several firings in one frame give one record
    // with the new total: from 1 to 3 writes a single line with times 3.
    if (!event || event->TimesFired() == watch.fired) continue;
    watch.fired = event->TimesFired();
    const engine::GameObject* target = event->target.Get();
    trace.Add("event", "fired",
              {{"event", event->eventId},
               {"call", event->call},
               {"target", target ? target->Name() : std::string()},
               {"times", watch.fired}});
  }
}

void GameObserver::WatchSigns(Events events, sim::Trace& trace) {
  for (const game_core::GameEvent& event : events) {
    if (event.kind == game_core::GameEventKind::kKillSign)
      trace.Add("kill", "sign", {{"sign", game_core::ToString(event.sign)}});
  }
}

void GameObserver::WatchLevel(game_core::GameManager& manager, sim::Trace& trace) {
  const int index = manager.CurrentLevelNo();
  // An index of -1 means no level has been loaded yet. Bind resets levelReported_ to -1, so the
  // same level is reported again after a reload.
  if (index >= 0 && index != levelReported_) {
    levelReported_ = index;
    const game_core::DataManager* data = game_core::DataManager::Instance.Get();
    // Indices run from 0 to totalLevels - 1, so with 10 levels a stored 10 is the first to count
    // as random, and index then holds the level actually picked. Without a DataManager, stored is
    // -1 and random is false.
    const int stored = data ? data->currentLevelNo : -1;
    const game_core::LevelData* level = manager.CurrentLevelData.Get();
    trace.Add("level", "loaded",
              {{"index", index},
               {"file", "Level_" + std::to_string(index) + ".json"},
               {"stored", stored},
               {"random", stored >= manager.totalLevels},
               {"counter", level ? level->EnemyCounter : 0}});
  }
}

void GameObserver::WatchCounter(game_core::GameManager& manager, sim::Trace& trace) {
  if (const game_core::LevelData* level = manager.CurrentLevelData.Get()) {
    // The first value is only remembered, since the "loaded" record carries a counter already.
    // Several kills in one frame give one record with the final value: 5 to 3 writes just 3.
    if (!counterKnown_ || level->EnemyCounter != counter_) {
      if (counterKnown_) trace.Add("level", "counter", {{"value", level->EnemyCounter}});
      counterKnown_ = true;
      counter_ = level->EnemyCounter;
    }
  }
}

// Compares the lancer with its watch from the previous frame. A change of state writes the records
// for leaving the old state and entering the new one; an unchanged "launched" state is checked for
// a new leg. The watch is updated only after these comparisons, as they need the old values.
void GameObserver::WatchLancer(LancerWatch& watch, Events events, sim::Trace& trace) {
  lancers::PlayerArrowController* lancer = watch.lancer.Get();
  // An empty state means never seen active, so a lancer waiting inactive writes nothing. Once
  // seen, it is followed even while inactive.
  if (!lancer || (watch.state.empty() && !lancer->GetGameObject().ActiveInHierarchy())) return;
  const std::string state = StateOf(*lancer);
  const glm::vec3 pivot = lancer->pivotforPlayer ? lancer->pivotforPlayer->Position() : glm::vec3(0);
  if (state != watch.state) {
    // The aim is written when swinging ends, with the angle stored in the last swinging frame.
    // "launched" is false if the swing ended another way, for example by death.
    if (watch.state == "swinging") {
      nlohmann::json points = nlohmann::json::array();
      if (const render::LineRenderer* line = lancer->aimLine.Get()) {
        for (const glm::vec3& p : line->Positions()) points.push_back(Point(p));
      }
      trace.Add("lancer", "aim",
                {{"lancer", watch.name},
                 {"angle", watch.aimAngle},
                 {"points", std::move(points)},
                 {"launched", state == "launched"}});
    }
    nlohmann::json fields = {{"lancer", watch.name}, {"state", state}};
    // A position is given only for the states in which the lancer has stopped; a launch reports
    // its target instead.
    if (state == "landed" || state == "dead") fields["at"] = Point(lancer->GetTransform().Position());
    trace.Add("lancer", "state", std::move(fields));
    if (state == "launched") {
      // The launch itself is leg 1, so a path with two bounces goes on with leg 2 and leg 3.
      watch.legs = 1;
      const physics::Collider* hit = lancer->aimHit.collider.Get();
      trace.Add("lancer", "launch",
                {{"lancer", watch.name},
                 {"target", Point(lancer->aimHit.point)},
                 {"hit", hit ? hit->GetGameObject().Name() : std::string()}});
    }
    watch.state = state;
    // The increment below turns this into 0, which marks the first frame of a state for the angle
    // record and for WatchCarried.
    watch.framesInState = -1;
  } else if (state == "launched" && glm::distance(pivot, watch.pivot) > 1e-4f) {
    // Every later leg of a bounced path moves the pivot to the leg's end as it starts.
    ++watch.legs;
    trace.Add("lancer", "leg", {{"lancer", watch.name}, {"leg", watch.legs}, {"to", Point(pivot)}});
  }
  ++watch.framesInState;
  // Stored on each pass, also on a change of state, so the pivot at launch is the base for
  // spotting the second leg.
  watch.pivot = pivot;
  // The launch turns the pivot; the aim is the angle it had while swinging.
  if (state == "swinging") watch.aimAngle = AimAngle(*lancer);
  if (options_.angleEachFrame && (state == "swinging" || state == "landed")) {
    const double angle = AimAngle(*lancer);
    // Compares with the last reported angle, not the last frame's, so a slow drift still adds up:
    // at 0.00004 degrees a frame, the third frame reaches 0.00012 and is reported. The initial
    // 1000 lies far outside the usual angles, and frame 0 reports in any case.
    if (std::abs(angle - watch.angleReported) > 1e-4 || watch.framesInState == 0) {
      watch.angleReported = angle;
      trace.Add("lancer", "angle", {{"lancer", watch.name}, {"angle", angle}, {"state", state}});
    }
  }
  // The power indexes kPowers without a check, so a new Power value needs a name there, in the
  // same position.
  for (const game_core::GameEvent& event : events) {
    if (event.kind == game_core::GameEventKind::kPowerPicked && About(event, lancer))
      trace.Add("power", "picked",
                {{"lancer", watch.name}, {"power", kPowers[static_cast<std::size_t>(event.power)]}});
  }
}

// Where each skewered enemy's held part is, next to the point of the spear that holds it, so a trace
// shows the body carried along the flight and hanging after the landing.
void GameObserver::WatchCarried(const LancerWatch& watch, sim::Trace& trace) {
  const lancers::PlayerArrowController* lancer = watch.lancer.Get();
  if (!lancer || lancer->ConfiguredObj.empty()) return;
  const bool flying = watch.state == "launched";
  const bool settling = watch.state == "landed" && watch.framesInState <= kCarriedAfterLanding;
  // Counts from the start of the state, so flight and landing each begin with a record at frame 0.
  // Bounces do not restart the count, because the state stays "launched".
  if ((!flying && !settling) || watch.framesInState % kCarriedEvery != 0) return;
  // Entry i of ConfiguredObj and entry i of enemyGet belong to the same skewered enemy. The loop
  // ends with the shorter list, and an entry is skipped when its enemy, joint or connected body is
  // missing.
  for (std::size_t i = 0; i < lancer->ConfiguredObj.size() && i < lancer->enemyGet.size(); ++i) {
    const engine::Transform* tie = lancer->ConfiguredObj[i].Get();
    const level_objects::Enemy* enemy = lancer->enemyGet[i].Get();
    const physics::Joint* joint = tie ? tie->GetGameObject().GetComponent<physics::Joint>() : nullptr;
    const physics::RigidBody* part = joint ? joint->Def().connectedBody.Get() : nullptr;
    if (!enemy || !part) continue;
    const glm::vec3 held = part->GetTransform().Position();
    trace.Add("enemy", "carried",
              {{"enemy", enemy->GetGameObject().Name()},
               {"lancer", watch.name},
               {"part", part->GetGameObject().Name()},
               {"at", Point(held)},
               {"stickPoint", Point(tie->Position())},
               {"distance", glm::distance(held, tie->Position())}});
  }
}

// Kills of one frame in the level's order of its enemies, however the chain ran.
void GameObserver::WatchKills(Events events, sim::Trace& trace) {
  // The enemies form the outer loop so that the lines follow enemies_, not the log: kills logged
  // for the third enemy and then the first are traced first, then third.
  for (EnemyWatch& watch : enemies_) {
    const level_objects::Enemy* enemy = watch.enemy.Get();
    if (!enemy || watch.dead) continue;
    for (const game_core::GameEvent& event : events) {
      if (event.kind != game_core::GameEventKind::kKill || !About(event, enemy)) continue;
      // Further kill events for the same enemy are ignored from here on, in this frame and later
      // ones.
      watch.dead = true;
      trace.Add("kill", "enemy", {{"enemy", watch.name}, {"death", game_core::ToString(event.death)}});
      break;
    }
  }
}

void GameObserver::WatchEffects(engine::World& world, Events events, sim::Trace& trace) {
  const float timeScale = world.GetTime().TimeScale();
  // An exact comparison is enough, since timeScale_ holds a copy of the last value seen. It
  // survives a reload, so a scale that changes along with the scene is still reported.
  if (timeScale != timeScale_) {
    timeScale_ = timeScale;
    trace.Add("effect", "time-scale", {{"value", timeScale}});
  }
  // Each effect as the frame leaves it: its last start or end in the frame.
  std::array<const game_core::GameEvent*, 4> last{};
  // Later events overwrite earlier ones. A running zoom that ends and starts again within a frame
  // is left active, equals what was reported and writes nothing. The effect's value is the index,
  // so a fifth effect needs a larger array.
  for (const game_core::GameEvent& event : events) {
    if (event.kind == game_core::GameEventKind::kEffect)
      last[static_cast<std::size_t>(event.effect)] = &event;
  }
  // Updates the reported flag through the reference before returning true, so the records below
  // can write the flag itself as the new value.
  auto changed = [&last](game_core::Effect effect, bool& reported) {
    const game_core::GameEvent* event = last[static_cast<std::size_t>(effect)];
    if (!event || event->active == reported) return false;
    reported = event->active;
    return true;
  };
  if (changed(game_core::Effect::kSlowMotion, slowMo_))
    trace.Add("effect", "slow-motion", {{"active", slowMo_}});
  if (changed(game_core::Effect::kZoom, zooming_)) {
    // The entry cannot be null here, because changed returned true for it. The cast gives null if
    // the subject is missing or of another type, and the record then holds only "active".
    const auto* zoom = dynamic_cast<const presentation::CameraZoomAndFocus*>(
        last[static_cast<std::size_t>(game_core::Effect::kZoom)]->subject.Get());
    nlohmann::json fields = {{"active", zooming_}};
    if (zoom) fields["zoomInFOV"] = zoom->zoomInFOV;
    // The target is named only when a zoom starts.
    if (zoom && zooming_ && zoom->targetFocusObject)
      fields["target"] = zoom->targetFocusObject->GetGameObject().Name();
    trace.Add("effect", "zoom", std::move(fields));
  }
  if (changed(game_core::Effect::kFocusMove, focusMoving_))
    trace.Add("effect", "focus-move", {{"active", focusMoving_}});
  if (changed(game_core::Effect::kShake, shaking_)) trace.Add("effect", "shake", {{"active", shaking_}});
}

void GameObserver::WatchSounds(engine::World& world, sim::Trace& trace) {
  audio::AudioSystem& audio = audio::AudioSystem::Of(world);
  if (audio.Started().empty()) return;
  for (const audio::StartedSound& sound : audio.Started())
    trace.Add("sound", "played", {{"clip", sound.clip}, {"object", sound.object}});
  // Read once: a long run must not keep every sound.
  audio.ClearStarted();
}

void GameObserver::WatchCracks(sim::Trace& trace) {
  for (CrackWatch& watch : cracks_) {
    const bool shown = Shown(watch.crack);
    // Only the step from hidden to shown is a placement. Shown is false for an empty ref, so the
    // crack can be dereferenced here.
    if (shown && !watch.shown)
      trace.Add("crack", "placed",
                {{"crack", watch.crack->Name()}, {"at", Point(watch.crack->GetTransform().Position())}});
    // Also stored when hidden, so a pooled crack that is shown again later counts as a new
    // placement.
    watch.shown = shown;
  }
}

nlohmann::json GameObserver::State(engine::World& world) const {
  nlohmann::json state = {{"scene", world.ActiveSceneName()}};
  const game_core::DataManager* data = game_core::DataManager::Instance.Get();
  // A missing source becomes JSON null, which keeps it apart from a real level 0 or a counter of
  // 0.
  state["storedLevel"] = data ? nlohmann::json(data->currentLevelNo) : nlohmann::json();
  const game_core::GameManager* manager = manager_.Get();
  const game_core::LevelData* level = manager ? manager->CurrentLevelData.Get() : nullptr;
  state["currentLevel"] = manager ? nlohmann::json(manager->CurrentLevelNo()) : nlohmann::json();
  state["totalLevels"] = manager ? nlohmann::json(manager->totalLevels) : nlohmann::json();
  state["counter"] = level ? nlohmann::json(level->EnemyCounter) : nlohmann::json();
  // A win takes precedence if the level was both won and lost. These flags cover the bound scene
  // only, whereas the tallies below cover the run.
  state["levelState"] = won_ ? "won" : lost_ ? "lost" : manager ? "playing" : "none";
  state["levelWon"] = !tally_.won.empty();
  state["levelsWon"] = tally_.won;
  state["levelsLost"] = tally_.lost;
  nlohmann::json lancers = nlohmann::json::array();
  for (const LancerWatch& watch : lancers_) {
    if (const lancers::PlayerArrowController* lancer = watch.lancer.Get())
      lancers.push_back({{"lancer", watch.name},
                         {"state", StateOf(*lancer)},
                         {"angle", AimAngle(*lancer)},
                         {"at", Point(lancer->GetTransform().Position())}});
  }
  state["lancers"] = std::move(lancers);
  int alive = 0;
  for (const EnemyWatch& watch : enemies_) {
    // Counts only enemies that still exist and are not dead, while "enemies" below is the number
    // watched since the scene was bound.
    if (watch.enemy && !watch.enemy->isDead) ++alive;
  }
  state["enemiesAlive"] = alive;
  state["enemies"] = enemies_.size();
  state["coins"] = world.Prefs().GetInt(player_services::kTotalEarningKey, 0);
  return state;
}

}  // namespace lancer::game_sim
