/*
 * Turns a scenario's steps into queued pointer input and direct button or event calls. Run starts
 * a step: presses and releases are queued at once, while drags and a swing are stored for
 * BeforeFrame to advance one frame at a time. Motion from these sources is summed through MoveBy
 * and goes out as one move per frame. A swing works by feedback: it presses the touch area, reads
 * the lancer's real aim before each frame, lets Steer work out the motion that closes the gap,
 * holds, then releases. The pointer position, its down flag and the pending motion are shared by
 * all of this.
 */
#include "game_sim/scripted_player.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game_core/game_manager.h"
#include "lancer/player_arrow_controller.h"
#include "level_objects/level_event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "sim/runner.h"
#include "sim/scenario.h"
#include "sim/trace.h"

namespace lancer::game_sim {
namespace {

// The touch area the level is played on (the scene's name for it).
constexpr const char* kTouchArea = "TapControllerButton";

struct ButtonAlias {
  const char* name;
  const char* object;
};
// The names a scenario uses for the scene's buttons.
constexpr ButtonAlias kButtonAliases[] = {{"restart", "RestartBtn"},   {"next", "NextBtn"},
                                          {"settings", "SettingsBtn"}, {"back", "Settings Back"},
                                          {"sound", "Sound Button"},   {"vibration", "Vibrate Button"}};

// fmod keeps the sign of its input and returns a value strictly between -360 and 360, so one
// correction is enough: 350 becomes -10, and -180 becomes 180.
double Wrap(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

// Looked up afresh by each caller, so no lancer pointer is kept from one frame to the next. An
// inactive lancer counts as none.
lancers::PlayerArrowController* PlayerLancer() {
  const game_core::GameManager* game = game_core::GameManager::Instance.Get();
  if (!game || !game->playerArrow) return nullptr;
  auto* lancer = game->playerArrow->GetGameObject().GetComponent<lancers::PlayerArrowController>();
  return lancer && lancer->GetGameObject().ActiveInHierarchy() ? lancer : nullptr;
}

}  // namespace

double AimAngle(const lancers::PlayerArrowController& lancer) {
  const engine::Transform* pivot = lancer.pivotforPlayer.Get();
  return pivot ? Wrap(engine::EulerAngles(pivot->Rotation()).z) : 0;
}

ScriptedPlayer::ScriptedPlayer(std::array<double, 2> screen) : screen_(screen[0], screen[1]) {
  pointer_ = screen_ / 2.0;
}

std::optional<std::string> ScriptedPlayer::Run(engine::World& world, const sim::Step& step, sim::Trace&) {
  switch (step.kind) {
    case sim::Step::Kind::kPointer:
      if (step.pointerDown) {
        // Refusals return before any state changes, so a rejected step leaves the pointer as it
        // was.
        if (down_) return "the pointer is already down";
        Down(world, step.pointerPos ? glm::dvec2((*step.pointerPos)[0], (*step.pointerPos)[1])
                                    : TouchAreaCentre(world));
      } else {
        if (!down_) return "the pointer is not down";
        // The release position is turned into a motion, so Up queues a move there first. From
        // (540, 960) to (540, 1000) the motion is (0, 40).
        if (step.pointerPos) MoveBy(glm::dvec2((*step.pointerPos)[0], (*step.pointerPos)[1]) - pointer_);
        Up(world);
      }
      return std::nullopt;
    case sim::Step::Kind::kDrag:
      // The total is split evenly: 300 pixels over 10 frames is 30 a frame. Drags may overlap, and
      // their motions then add up.
      drags_.push_back(
          {glm::dvec2(step.dragBy[0], step.dragBy[1]) / double(step.dragFrames), step.dragFrames});
      return std::nullopt;
    case sim::Step::Kind::kSwing:
      return StartSwing(world, step);
    case sim::Step::Kind::kButton:
      return Press(world, step.button);
    case sim::Step::Kind::kEvent:
      return FireEvent(world, step.event);
    default:
      return "not a player's step";
  }
}

// Falls back to the middle of the screen when the area is not found or its rectangle is empty.
glm::dvec2 ScriptedPlayer::TouchAreaCentre(engine::World& world) const {
  if (engine::GameObject* area = world.Find(kTouchArea)) {
    const ui::Rect rect = ui::UiSystem::Of(world).ScreenRectOf(*area, glm::vec2(screen_));
    if (rect.size.x > 0 && rect.size.y > 0) return glm::dvec2(rect.min + rect.size * 0.5f);
  }
  return screen_ / 2.0;
}

void ScriptedPlayer::Down(engine::World& world, glm::dvec2 at) {
  // Motion queued for this frame happens before the press.
  if (queuedMotion_ != glm::dvec2(0)) {
    // Must come before pointer_ is overwritten, as it still holds the position that the pending
    // motion led to.
    input::InputSystem::Of(world).QueueMove(glm::vec2(pointer_));
    queuedMotion_ = glm::dvec2(0);
  }
  pointer_ = at;
  down_ = true;
  input::InputSystem::Of(world).QueueDown(glm::vec2(pointer_));
}

// The pending move is queued before the release, so the pointer is let go at its final position.
// Clearing the motion keeps BeforeFrame from sending a move after the release.
void ScriptedPlayer::Up(engine::World& world) {
  input::InputSystem& input = input::InputSystem::Of(world);
  if (queuedMotion_ != glm::dvec2(0)) input.QueueMove(glm::vec2(pointer_));
  queuedMotion_ = glm::dvec2(0);
  down_ = false;
  input.QueueUp(glm::vec2(pointer_));
}

// Sends nothing itself: the position is passed on later by BeforeFrame, Up or Down, whichever
// comes first.
void ScriptedPlayer::MoveBy(glm::dvec2 delta) {
  pointer_ += delta;
  queuedMotion_ += delta;
}

std::optional<std::string> ScriptedPlayer::StartSwing(engine::World& world, const sim::Step& step) {
  if (swing_) return "a swing is still being played (" + swing_->step + ")";
  lancers::PlayerArrowController* lancer = PlayerLancer();
  if (!lancer) return "no player's lancer in the scene";
  if (lancer->isDead) return "the player's lancer is dead";
  if (lancer->isTweening) return "the player's lancer is flying";
  // A pointer already down is lifted and running drags are dropped, so the swing begins with a
  // fresh press and no leftover motion.
  if (down_) Up(world);
  drags_.clear();
  swing_ = Swing{step.path, Wrap(step.swingAngle), step.swingHold};
  Down(world, TouchAreaCentre(world));
  return std::nullopt;
}

// Runs the lancer's steering formula backwards: from the aim error to the steering delta, from
// there to a motion in axis units, and last to screen pixels.
glm::dvec2 ScriptedPlayer::Steer(engine::World& world, lancers::PlayerArrowController& lancer,
                                 double error) const {
  const engine::Transform* pivot = lancer.pivotforPlayer.Get();
  const double dt = sim::kFrameSeconds * world.GetTime().TimeScale();
  // These values are divided by or scale the turn, so at zero there is no motion to solve for.
  if (!pivot || dt <= 0 || lancer.rotationSpeed == 0 || lancer.sensitivity == 0) return {0, 0};
  // The lancer turns by -rotationSpeed × delta × k in a frame, delta being its clamped steering delta.
  const double k = std::clamp(dt * lancer.smoothRotationSpeed, 0.0, 1.0);
  if (k <= 0) return {0, 0};
  // With rotationSpeed 1, k 0.5 and an error of 10 degrees, wanted is -20 before the clamp. What
  // the clamp cuts off is left for later frames.
  double wanted =
      std::clamp(-error / (lancer.rotationSpeed * k), double(-lancer.maxDeltaX), double(lancer.maxDeltaX));
  // Smaller deltas are ignored by the lancer; a hair over its threshold turns.
  if (std::abs(wanted) < 0.1) wanted = std::copysign(0.1001, wanted);

  // The pointer direction (in axis units) that turns along the pivot's own x axis.
  glm::vec3 along = pivot->TransformDirection({1, 0, 0});
  if (const render::Camera* camera = render::Camera::Main(world))
    along = camera->GetTransform().InverseTransformDirection(along);
  glm::dvec2 direction(along.x, along.y);
  // The part of the pivot's x axis that lies in the screen plane. Near zero the axis points along
  // the view and no pointer motion can act on it.
  const double gain = glm::length(direction);
  if (gain < 1e-4) return {0, 0};
  direction /= gain;

  // |delta| for a motion of s axis units grows with s (the lancer speeds up fast drags): solved by halving.
  const double sensitivity = std::abs(double(lancer.sensitivity));
  // The multiplier grows with speed up to 600 axis units a second: s = 6 with dt = 0.02 is 300 a
  // second, so t is 0.5 and m lies halfway between the two multipliers.
  const auto deltaOf = [&](double s) {
    const double t = std::clamp(s / dt / 600.0, 0.0, 1.0);
    const double m = lancer.minSpeedMultiplier + (lancer.maxSpeedMultiplier - lancer.minSpeedMultiplier) * t;
    return s * gain * sensitivity * m;
  };
  const double target = std::abs(wanted);
  double hi = kFingerPixelsPerFrame * input::kAxisUnitsPerReferencePixel;
  double s = hi;
  // If even the largest finger motion falls short of the target, s stays at that limit and later
  // frames do the rest.
  if (deltaOf(hi) > target) {
    double lo = 0;
    for (int i = 0; i < 48; ++i) {
      const double mid = (lo + hi) / 2;
      (deltaOf(mid) < target ? lo : hi) = mid;
    }
    // The upper bound is taken because deltaOf(hi) never falls below the target during the search,
    // which keeps a delta of 0.1001 above the lancer's threshold.
    s = hi;
  }
  // A negative sensitivity reverses the lancer's response, so the motion is reversed too.
  const double sign = (wanted < 0 ? -1.0 : 1.0) * (lancer.sensitivity < 0 ? -1.0 : 1.0);
  const glm::dvec2 axis = direction * (s * sign);
  // Axis units back to screen pixels; "Mouse Y" points up, pixels down.
  const double pixelsPerUnit = screen_.y / input::kReferenceScreenHeight / input::kAxisUnitsPerReferencePixel;
  return {axis.x * pixelsPerUnit, -axis.y * pixelsPerUnit};
}

void ScriptedPlayer::BeforeFrame(engine::World& world, sim::Trace& trace) {
  input::InputSystem& input = input::InputSystem::Of(world);
  // One player serves several worlds, so the current world's input system is brought to the
  // scenario's screen size here.
  if (input.ScreenSize() != glm::vec2(screen_)) input.SetScreenSize(glm::vec2(screen_));
  for (Drag& drag : drags_) {
    MoveBy(drag.perFrame);
    --drag.framesLeft;
  }
  std::erase_if(drags_, [](const Drag& drag) { return drag.framesLeft <= 0; });

  if (swing_) {
    lancers::PlayerArrowController* lancer = PlayerLancer();
    if (!lancer || lancer->isDead) {
      EndSwing(world, trace, lancer);
    } else if (swing_->holdFrames < 0) {
      // Wrapping picks the shorter way round: target 170 and aim -170 differ by 340, which becomes
      // -20.
      const double error = Wrap(swing_->target - AimAngle(*lancer));
      if (std::abs(error) <= kSwingTolerance) {
        swing_->reached = true;
        // A value of 0 or more ends steering. The block below runs in the same frame, so a hold
        // that rounds to 0 releases at once.
        swing_->holdFrames = static_cast<int>(std::lround(swing_->hold / sim::kFrameSeconds));
      } else if (++swing_->steerFrames > static_cast<int>(kSwingSteerLimit / sim::kFrameSeconds)) {
        EndSwing(world, trace, lancer);
      } else {
        MoveBy(Steer(world, *lancer, error));
      }
    }
    // Tested again because EndSwing may have cleared swing_ just above.
    if (swing_ && swing_->holdFrames >= 0) {
      if (swing_->holdFrames == 0) {
        EndSwing(world, trace, lancer);
      } else {
        --swing_->holdFrames;
      }
    }
  }

  if (queuedMotion_ != glm::dvec2(0)) {
    input.QueueMove(glm::vec2(pointer_));
    queuedMotion_ = glm::dvec2(0);
  }
}

void ScriptedPlayer::EndSwing(engine::World& world, sim::Trace& trace,
                              lancers::PlayerArrowController* lancer) {
  // Built before swing_ is reset, since the reset destroys the values copied here.
  nlohmann::json fields = {{"step", swing_->step}, {"target", swing_->target}, {"reached", swing_->reached}};
  if (lancer) fields["angle"] = AimAngle(*lancer);
  if (!lancer) fields["reason"] = "the player's lancer is gone";
  trace.Add("player", "release", std::move(fields));
  swing_.reset();
  // A pointer step may have lifted the pointer during the swing; the check avoids queueing a
  // second release.
  if (down_) Up(world);
}

// Drops the state without queueing input or tracing a release, as the world that would receive
// them is going away.
void ScriptedPlayer::LaunchEnding() {
  drags_.clear();
  swing_.reset();
  down_ = false;
  queuedMotion_ = glm::dvec2(0);
  pointer_ = screen_ / 2.0;
}

std::optional<std::string> ScriptedPlayer::FireEvent(engine::World& world, const std::string& id) {
  for (level_objects::LevelEvent* event : world.FindObjectsByType<level_objects::LevelEvent>()) {
    if (event->eventId != id) continue;
    if (!event->Fire()) return "the level event \"" + id + "\" called nothing (spent, or no target)";
    return std::nullopt;
  }
  return "no level event \"" + id + "\" in the scene";
}

std::optional<std::string> ScriptedPlayer::Press(engine::World& world, const std::string& name) {
  // A name that matches no alias is used as the object's own name.
  std::string object = name;
  for (const ButtonAlias& alias : kButtonAliases) {
    if (name == alias.name) object = alias.object;
  }
  engine::GameObject* found = world.Find(object);
  if (!found) return "no active object \"" + object + "\" in the scene";
  auto* button = found->GetComponent<ui::Button>();
  if (!button) return "\"" + object + "\" is not a button";
  if (!button->interactable) return "\"" + object + "\" is not interactable";
  // Called directly on the button, so the pointer's position and down state are not touched.
  button->Click();
  return std::nullopt;
}

}  // namespace lancer::game_sim
