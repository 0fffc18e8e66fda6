/*
 * Turns scenario steps into input for a running world. Run starts a step: a press or release, or a
 * swing's opening press, is queued at once, while drags and the rest of a swing are kept and
 * played by BeforeFrame, one frame at a time. All motion goes through MoveBy, which sums into
 * pointer_ and queuedMotion_, so a frame sends one move however many drags contribute. A swing
 * first plans where to press, by simulating the lancer's turn, then steers with the real aim angle
 * as feedback until it is reached, time runs out or the screen's edge stops it. Level events and
 * named buttons are called directly, without the pointer.
 */
#include "game_sim/scripted_player.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vector_relational.hpp>

#include "game_core/game_manager.h"
#include "lancer/player_arrow_controller.h"
#include "level_objects/level_event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/store/prefs_store.h"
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

// Brings an angle into (-180, 180], so that a difference of two angles is the shorter way round:
// 270 becomes -90, 540 becomes 180. Exactly -180 maps to 180, which gives a half turn a single
// sign.
double Wrap(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

// Looked up again for each use rather than kept, since the lancer can die, be deactivated or go
// with its scene between frames. Null covers all of these: no game manager, no player arrow, no
// controller on it, or an inactive object.
lancers::PlayerArrowController* PlayerLancer() {
  const game_core::GameManager* game = game_core::GameManager::Instance.Get();
  if (!game || !game->playerArrow) return nullptr;
  auto* lancer = game->playerArrow->GetGameObject().GetComponent<lancers::PlayerArrowController>();
  return lancer && lancer->GetGameObject().ActiveInHierarchy() ? lancer : nullptr;
}

}  // namespace

// A lancer without a pivot reads as 0 degrees, so callers that need a real angle must check the
// pivot themselves, as BeforeFrame does before it steers.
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
        if (down_) return "the pointer is already down";
        Down(world, step.pointerPos ? glm::dvec2((*step.pointerPos)[0], (*step.pointerPos)[1])
                                    : TouchAreaCentre(world));
      } else {
        if (!down_) return "the pointer is not down";
        // The jump to the release position goes through MoveBy, so Up sees it as pending motion
        // and queues the move ahead of the release.
        if (step.pointerPos) MoveBy(glm::dvec2((*step.pointerPos)[0], (*step.pointerPos)[1]) - pointer_);
        Up(world);
      }
      return std::nullopt;
    case sim::Step::Kind::kDrag:
      // Only stored here; the motion begins with the next BeforeFrame. A drag of (300, 0) over 30
      // frames adds 10 pixels a frame, and drags running together add up.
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

glm::dvec2 ScriptedPlayer::TouchAreaCentre(engine::World& world) const {
  if (engine::GameObject* area = world.Find(kTouchArea)) {
    // An area that is absent or laid out with no size falls through to the middle of the screen.
    const ui::Rect rect = ui::UiSystem::Of(world).ScreenRectOf(*area, glm::vec2(screen_));
    if (rect.size.x > 0 && rect.size.y > 0) return glm::dvec2(rect.min + rect.size * 0.5f);
  }
  return screen_ / 2.0;
}

void ScriptedPlayer::Down(engine::World& world, glm::dvec2 at) {
  // Motion queued for this frame happens before the press.
  if (queuedMotion_ != glm::dvec2(0)) {
    // pointer_ still holds the old finger's last position here, so this must come before the
    // assignment below. Clearing queuedMotion_ also keeps BeforeFrame from sending the same motion
    // again after the press.
    input::InputSystem::Of(world).QueueMove(glm::vec2(pointer_));
    queuedMotion_ = glm::dvec2(0);
  }
  pointer_ = at;
  down_ = true;
  input::InputSystem::Of(world).QueueDown(glm::vec2(pointer_));
}

void ScriptedPlayer::Up(engine::World& world) {
  input::InputSystem& input = input::InputSystem::Of(world);
  // The last motion has to arrive before the release, or the finger would lift one move behind
  // pointer_.
  if (queuedMotion_ != glm::dvec2(0)) input.QueueMove(glm::vec2(pointer_));
  queuedMotion_ = glm::dvec2(0);
  down_ = false;
  input.QueueUp(glm::vec2(pointer_));
}

// pointer_ moves at once, while the input system hears of it only when Down, Up or BeforeFrame
// queues the position. queuedMotion_ serves as the sign that a move is due; its exact size is not
// sent.
void ScriptedPlayer::MoveBy(glm::dvec2 delta) {
  pointer_ += delta;
  queuedMotion_ += delta;
}

std::optional<std::string> ScriptedPlayer::StartSwing(engine::World& world, const sim::Step& step) {
  // All refusals come before the first change of state, so a rejected swing leaves a held pointer
  // and running drags as they were.
  if (swing_) return "a swing is still being played (" + swing_->step + ")";
  lancers::PlayerArrowController* lancer = PlayerLancer();
  if (!lancer) return "no player's lancer in the scene";
  if (lancer->isDead) return "the player's lancer is dead";
  if (lancer->isTweening) return "the player's lancer is flying";
  if (down_) Up(world);
  drags_.clear();
  // Must be set before PlanPress, which reads swing_->direct to choose between the two kinds of
  // plan.
  swing_ = Swing{step.path, Wrap(step.swingAngle), step.swingHold};
  swing_->direct = world.Prefs().GetInt(lancers::kDirectAimKey, 0) != 0;
  const glm::dvec2 press = PlanPress(world, *lancer, swing_->target);
  swing_->pressAt = swing_->low = swing_->high = press;
  Down(world, press);
  return std::nullopt;
}

// Works backwards from the turn wanted to the finger motion that causes it: angle error to
// steering delta, delta to axis units, axis units to screen pixels. It has to mirror the lancer's
// own steering arithmetic, so a change there needs the same change here and in PlanPress.
ScriptedPlayer::Motion ScriptedPlayer::Steer(engine::World& world,
                                             const lancers::PlayerArrowController& lancer, glm::dvec3 across,
                                             double error) const {
  const double dt = sim::kFrameSeconds * world.GetTime().TimeScale();
  // With time stopped or no steering response there is nothing to solve, and the divisions below
  // would fail. BeforeFrame still counts such frames, so a swing in a paused world runs out of
  // steering time.
  if (dt <= 0 || lancer.rotationSpeed == 0 || lancer.sensitivity == 0) return {};
  // The lancer turns by -rotationSpeed × delta × k in a frame, delta being its clamped steering delta.
  const double k = std::clamp(dt * lancer.smoothRotationSpeed, 0.0, 1.0);
  if (k <= 0) return {};
  // With rotationSpeed 1 and k 0.5, an error of +10 degrees asks for a delta of -20, since the
  // lancer subtracts: -1 × -20 × 0.5 = +10. An error too big for maxDeltaX is spread over several
  // frames.
  double wanted =
      std::clamp(-error / (lancer.rotationSpeed * k), double(-lancer.maxDeltaX), double(lancer.maxDeltaX));
  // Smaller deltas are ignored by the lancer; a hair over its threshold turns.
  if (std::abs(wanted) < 0.1) wanted = std::copysign(0.1001, wanted);

  // The pointer direction (in axis units) that turns along the pivot's own x axis.
  glm::vec3 along(across);
  if (const render::Camera* camera = render::Camera::Main(world))
    along = camera->GetTransform().InverseTransformDirection(along);
  glm::dvec2 direction(along.x, along.y);
  const double gain = glm::length(direction);
  // The pivot's axis points almost along the camera's view, so no motion on the screen can turn
  // the lancer.
  if (gain < 1e-4) return {};
  direction /= gain;

  // |delta| for a motion of s axis units grows with s (the lancer speeds up fast drags): solved by halving.
  const double sensitivity = std::abs(double(lancer.sensitivity));
  const auto deltaOf = [&](double s) {
    // The speed-up depends on speed, not distance: at a dt of 1/60, a motion of 5 units gives t =
    // 0.5, halfway between the two multipliers, and 10 units or more gives the full
    // maxSpeedMultiplier.
    const double t = std::clamp(s / dt / 600.0, 0.0, 1.0);
    const double m = lancer.minSpeedMultiplier + (lancer.maxSpeedMultiplier - lancer.minSpeedMultiplier) * t;
    return s * gain * sensitivity * m;
  };
  const double target = std::abs(wanted);
  double hi = kFingerPixelsPerFrame * input::kAxisUnitsPerReferencePixel;
  double s = hi;
  // If even the fastest allowed finger falls short of the target, s stays at that limit and later
  // frames make up the rest.
  if (deltaOf(hi) > target) {
    double lo = 0;
    for (int i = 0; i < 48; ++i) {
      const double mid = (lo + hi) / 2;
      (deltaOf(mid) < target ? lo : hi) = mid;
    }
    // The upper bound is taken because deltaOf(hi) never drops below the target while halving; the
    // lower one could land just under the lancer's threshold and turn nothing.
    s = hi;
  }
  // The solving above used magnitudes only, so both signs return here; a negative sensitivity
  // reverses the finger, not the wanted turn.
  const double sign = (wanted < 0 ? -1.0 : 1.0) * (lancer.sensitivity < 0 ? -1.0 : 1.0);
  const glm::dvec2 axis = direction * (s * sign);
  // Axis units back to screen pixels; "Mouse Y" points up, pixels down.
  const double pixelsPerUnit = screen_.y / input::kReferenceScreenHeight / input::kAxisUnitsPerReferencePixel;
  return {{axis.x * pixelsPerUnit, -axis.y * pixelsPerUnit},
          std::copysign(std::min(target, deltaOf(s)), wanted)};
}

double ScriptedPlayer::EdgeMargin() const {
  return kFingerEdgeMargin * screen_.y / input::kReferenceScreenHeight;
}

double ScriptedPlayer::DirectPixelsPerDegree() const {
  // The lancer turns kDirectAimDegreesPerWidth for a drag across the whole screen.
  return -screen_.x / lancers::PlayerArrowController::kDirectAimDegreesPerWidth;
}

glm::dvec2 ScriptedPlayer::DirectSteer(const lancers::PlayerArrowController& lancer, double target) const {
  // Until the swing's first frame has recorded its angle the lancer closes on nothing; then on its target.
  const double commanded = lancer.hasAppliedFirstRotation ? double(lancer.targetZRotation) : AimAngle(lancer);
  const double limit = kFingerPixelsPerFrame * screen_.y / input::kReferenceScreenHeight;
  double dx = Wrap(target - commanded) * DirectPixelsPerDegree();
  if (!lancer.hasAppliedFirstRotation) dx = std::copysign(std::min(std::abs(dx), 1.0), dx);
  return {std::clamp(dx, -limit, limit), 0};
}

glm::dvec2 ScriptedPlayer::PlanPress(engine::World& world, const lancers::PlayerArrowController& lancer,
                                     double target) const {
  const glm::dvec2 centre = TouchAreaCentre(world);
  if (swing_ && swing_->direct) {
    // A straight sideways drag: as far from the edge it moves to as its length asks.
    const double length = Wrap(target - AimAngle(lancer)) * DirectPixelsPerDegree();
    const double margin = EdgeMargin();
    // On a 1080×1920 screen with a margin of 24, a drag of -700 gives lo = 724 and hi = 1056, so a
    // centre of 540 moves to 724 and the drag ends exactly at the margin.
    const double lo = margin - std::min(0.0, length), hi = screen_.x - margin - std::max(0.0, length);
    return {lo <= hi ? std::clamp(centre.x, lo, hi) : (length < 0 ? screen_.x - margin : margin), centre.y};
  }
  const double dt = sim::kFrameSeconds * world.GetTime().TimeScale();
  const double k = std::clamp(dt * lancer.smoothRotationSpeed, 0.0, 1.0);
  if (k <= 0) return centre;
  // The drag as the lancer would follow it: its offsets from the press.
  double angle = AimAngle(lancer);
  // Offsets from a press not chosen yet; low is never above 0 and high never below it, as the
  // press itself counts.
  glm::dvec2 at(0), low(0), high(0);
  const int frames = static_cast<int>(kSwingSteerLimit / sim::kFrameSeconds);
  for (int frame = 0; frame < frames; ++frame) {
    const double error = Wrap(target - angle);
    if (std::abs(error) <= kSwingTolerance) break;
    const double radians = glm::radians(angle);
    const Motion motion = Steer(world, lancer, {std::cos(radians), std::sin(radians), 0}, error);
    if (motion.pixels == glm::dvec2(0)) break;
    at += motion.pixels;
    low = glm::min(low, at);
    high = glm::max(high, at);
    // The first frame of a swing only records the angle.
    if (frame > 0) angle -= lancer.rotationSpeed * motion.delta * k;
  }
  // The press nearest the touch area's centre from which the whole drag keeps inside the margins, with
  // the slack shared out on both sides (the lancer lags the plan by a frame or two).
  const double margin = EdgeMargin();
  glm::dvec2 press = centre;
  for (int axis = 0; axis < 2; ++axis) {
    const double lo = margin - low[axis], hi = screen_[axis] - margin - high[axis];
    // With a width of 1080, a margin of 24, low -100 and high 400, lo is 124, hi is 656 and slack
    // is 133. A centre of 540 becomes 523, and the drag spans 423 to 923, 133 pixels short of the
    // right margin.
    const double slack = std::max(0.0, (hi - lo) / 2) * 0.5;
    // A drag longer than the screen starts at the edge it moves away from; it will lift short.
    press[axis] =
        lo <= hi ? std::clamp(centre[axis], lo + slack, hi - slack) : (high[axis] > -low[axis] ? lo : hi);
  }
  // On the touch area, not on a button over it: stepped back towards the centre until it is.
  ui::UiSystem& ui = ui::UiSystem::Of(world);
  engine::GameObject* area = world.Find(kTouchArea);
  // Eleven tries, from the planned press to the centre itself. If none hits the area the centre is
  // used anyway; without an area the plan stands unchecked.
  for (int step = 0; area && step <= 10; ++step) {
    const glm::dvec2 p = press + (centre - press) * (step / 10.0);
    if (ui.HitTest(glm::vec2(p), glm::vec2(screen_)) == area) return p;
  }
  return area ? centre : press;
}

void ScriptedPlayer::BeforeFrame(engine::World& world, sim::Trace& trace) {
  input::InputSystem& input = input::InputSystem::Of(world);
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
      const double error = Wrap(swing_->target - AimAngle(*lancer));
      const engine::Transform* pivot = lancer->pivotforPlayer.Get();
      if (std::abs(error) <= kSwingTolerance) {
        swing_->reached = true;
        // A hold of 0.5 s gives 30 frames. The countdown below starts in this same call, so a hold
        // of 0 releases at once.
        swing_->holdFrames = static_cast<int>(std::lround(swing_->hold / sim::kFrameSeconds));
      } else if (++swing_->steerFrames > static_cast<int>(kSwingSteerLimit / sim::kFrameSeconds)) {
        EndSwing(world, trace, lancer);
      } else if (pivot) {
        const glm::dvec2 motion =
            swing_->direct
                ? DirectSteer(*lancer, swing_->target)
                : Steer(world, *lancer, glm::dvec3(pivot->TransformDirection({1, 0, 0})), error).pixels;
        // Tested before moving, so pointer_ and the recorded box never include the motion that
        // would have crossed the margin.
        const glm::dvec2 next = pointer_ + motion;
        const double margin = EdgeMargin();
        if (glm::any(glm::lessThan(next, glm::dvec2(margin))) ||
            glm::any(glm::greaterThan(next, screen_ - margin))) {
          // A finger cannot drag past the screen's edge: it lifts there, and the shot goes.
          swing_->atEdge = true;
          EndSwing(world, trace, lancer);
        } else {
          MoveBy(motion);
          const double reference = glm::length(motion) * input::kReferenceScreenHeight / screen_.y;
          swing_->path += reference;
          swing_->fastest = std::max(swing_->fastest, reference / sim::kFrameSeconds);
          swing_->low = glm::min(swing_->low, pointer_);
          swing_->high = glm::max(swing_->high, pointer_);
        }
      }
    }
    // EndSwing may have cleared swing_ above, so it is tested again before use.
    if (swing_ && swing_->holdFrames >= 0) {
      if (swing_->holdFrames == 0) {
        EndSwing(world, trace, lancer);
      } else {
        --swing_->holdFrames;
      }
    }
  }

  // A swing that ended above has already sent its motion through Up, which cleared queuedMotion_,
  // so no move follows the release.
  if (queuedMotion_ != glm::dvec2(0)) {
    input.QueueMove(glm::vec2(pointer_));
    queuedMotion_ = glm::dvec2(0);
  }
}

// Needs a running swing. A null lancer means it is gone, and the record then has no angle. A dead
// lancer or a spent time limit shows only as reached being false, with no reason.
void ScriptedPlayer::EndSwing(engine::World& world, sim::Trace& trace,
                              lancers::PlayerArrowController* lancer) {
  nlohmann::json fields = {{"step", swing_->step}, {"target", swing_->target}, {"reached", swing_->reached}};
  if (lancer) fields["angle"] = AimAngle(*lancer);
  if (!lancer) fields["reason"] = "the player's lancer is gone";
  if (swing_->atEdge) fields["reason"] = "the finger reached the screen's edge";
  const auto rounded = [](double v) { return std::round(v * 10) / 10; };
  fields["finger"] = {
      {"press", {rounded(swing_->pressAt.x), rounded(swing_->pressAt.y)}},
      {"path", rounded(swing_->path)},
      {"maxSpeed", rounded(swing_->fastest)},
      {"box",
       {rounded(swing_->low.x), rounded(swing_->low.y), rounded(swing_->high.x), rounded(swing_->high.y)}}};
  trace.Add("player", "release", std::move(fields));
  swing_.reset();
  // The finger may already be up if a pointer step released it during the swing.
  if (down_) Up(world);
}

// Queues no release and traces no swing, as the world that would receive them is going. The screen
// size is kept for the next launch.
void ScriptedPlayer::LaunchEnding() {
  drags_.clear();
  swing_.reset();
  down_ = false;
  queuedMotion_ = glm::dvec2(0);
  pointer_ = screen_ / 2.0;
}

std::optional<std::string> ScriptedPlayer::FireEvent(engine::World& world, const std::string& id) {
  for (level_objects::LevelEvent* event : world.FindObjectsByType<level_objects::LevelEvent>()) {
    // The first event with this id decides the result; a later one with the same id is not tried,
    // even if the first called nothing.
    if (event->eventId != id) continue;
    if (!event->Fire()) return "the level event \"" + id + "\" called nothing (spent, or no target)";
    return std::nullopt;
  }
  return "no level event \"" + id + "\" in the scene";
}

std::optional<std::string> ScriptedPlayer::Press(engine::World& world, const std::string& name) {
  // Names outside the alias table are taken as object names, so "next" finds "NextBtn" and
  // "NextBtn" works too.
  std::string object = name;
  for (const ButtonAlias& alias : kButtonAliases) {
    if (name == alias.name) object = alias.object;
  }
  engine::GameObject* found = world.Find(object);
  if (!found) return "no active object \"" + object + "\" in the scene";
  auto* button = found->GetComponent<ui::Button>();
  if (!button) return "\"" + object + "\" is not a button";
  if (!button->interactable) return "\"" + object + "\" is not interactable";
  button->Click();
  return std::nullopt;
}

}  // namespace lancer::game_sim
