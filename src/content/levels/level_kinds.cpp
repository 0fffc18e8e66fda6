/*
 * Builds a table of the object kinds a level can place, with the keys each kind accepts, and
 * answers lookups by name from it. Member ties a key to a field of a component: it takes the
 * default from a freshly built component and wraps writing and reading the field in two functions
 * that hide the component's type. BuildKinds lists the rows and then copies type and default from
 * those bindings into the keys, so a bound row need not state them. Kinds builds the table on
 * first use and keeps it unchanged afterwards, so pointers handed out by FindKind and
 * KindRow::Find stay valid until program exit. SuggestKind and LevelDictionary walk the same
 * table, so a new row reaches them without further edits.
 */
#include "content/levels/level_kinds.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <type_traits>

#include "lancer/arrow_face_detector.h"
#include "lancer/multiplier.h"
#include "lancer/player_arrow_controller.h"
#include "lancer/pvp_ai_trigger.h"
#include "level_objects/activate_destruction.h"
#include "level_objects/auto_disable_or_destroy.h"
#include "level_objects/balloon_controller.h"
#include "level_objects/change_rotation.h"
#include "level_objects/drum_blast.h"
#include "level_objects/emission_blinker.h"
#include "level_objects/enemy.h"
#include "level_objects/fan.h"
#include "level_objects/fire_effect.h"
#include "level_objects/ice_break.h"
#include "level_objects/level_event.h"
#include "level_objects/material_blender.h"
#include "level_objects/object_rotation.h"
#include "level_objects/scale_and_lift.h"
#include "level_objects/scroll_material_offset.h"
#include "level_objects/scroll_shader_offset.h"
#include "level_objects/spring_anim.h"
#include "level_objects/tree_trunk.h"
#include "level_objects/trigger_by_player.h"
#include "platform/engine/game_object.h"
#include "platform/json/diagnostics.h"

namespace lancer::content {
namespace {

using V = ValueType;
namespace lo = level_objects;
using lancers::ArrowFaceDetector;
using lancers::PlayerArrowController;

// Picks the ValueType of a member at compile time from its exact C++ type. It never gives kRange
// or kRef: a range is stored as a plain vec2 and looks the same here, and a reference has no
// member at all, so those rows must name their type themselves.
template <class M>
constexpr ValueType TypeOf() {
  // The matches are exact, with no conversions: std::int32_t is accepted, while a double or an
  // unsigned member falls through to the last branch and stops the build.
  if constexpr (std::is_same_v<M, bool>)
    return V::kBool;
  else if constexpr (std::is_same_v<M, float>)
    return V::kFloat;
  else if constexpr (std::is_same_v<M, std::int32_t>)
    return V::kInt;
  else if constexpr (std::is_enum_v<M>)
    return V::kEnum;
  else if constexpr (std::is_same_v<M, glm::vec2>)
    return V::kVec2;
  else {
    // The condition depends on M, and the branches not taken are discarded, so this fires only
    // when a Member call binds a field of an unsupported type. Supporting a new type takes a
    // branch here and a matching alternative in Value.
    static_assert(std::is_same_v<M, glm::vec3>, "a level key is a bool, float, int, enum, vec2 or vec3");
    return V::kVec3;
  }
}

// Turns a field into the form the table and a level entry hold. FromValue is its inverse, and the
// two must stay in step, or a value read from a component could not be written back.
template <class M>
Value ToValue(const M& member) {
  // Enumerations are stored as their number, so Value needs no alternative for each enum type. The
  // choice has to be made at compile time, because the plain return would not compile for a scoped
  // enum.
  if constexpr (std::is_enum_v<M>)
    return static_cast<std::int32_t>(member);
  else
    return member;
}

// Takes the field's value out again. The Value must already hold the alternative that TypeOf names
// for M: std::get does not convert, so an integer 2 offered to a float field throws
// std::bad_variant_access instead of becoming 2.0.
template <class M>
M FromValue(const Value& value) {
  // The cast does no range check, so the number must already be that of a real enumerator when it
  // arrives here.
  if constexpr (std::is_enum_v<M>)
    return static_cast<M>(std::get<std::int32_t>(value));
  else
    return std::get<M>(value);
}

// Ties a key to `member` of component `C` on the entry's root object, with the member's default.
template <class C, class M>
MemberBinding Member(M C::*member) {
  // The result mentions neither C nor M in its type, which lets one KeyRow type serve fields of
  // any component. Both types survive only inside the two lambdas below.
  MemberBinding binding;
  // BuildKinds copies this into the key's row, except for ranges, where the row keeps kRange and
  // this stays kVec2.
  binding.type = TypeOf<M>();
  {
    // A whole component is built just to read one default, then destroyed at the end of this
    // block. C must therefore be default-constructible without a GameObject around it, and its
    // constructor must not ask for Kinds(), which is still being built at that moment. In return,
    // changing a member's initializer changes the level default with it.
    const C fresh;
    binding.fallback = ToValue(fresh.*member);
  }
  // The pointer to member is captured by value, so the function stays usable long after Member has
  // returned.
  binding.apply = [member](engine::GameObject& object, const Value& value) {
    // The component is looked up by type on the object itself, and an object without it is
    // silently left alone. One kind may therefore spread its keys over several components: of the
    // enemy's bound keys, HaveSheild goes to Enemy and blendDuration to MaterialBlender.
    if (C* component = object.GetComponent<C>()) component->*member = FromValue<M>(value);
  };
  // Reads the current value back in the same form that apply accepts. A missing component gives
  // nullopt, which keeps it apart from a field that merely holds its default.
  binding.read = [member](const engine::GameObject& object) -> std::optional<Value> {
    const C* component = object.GetComponent<C>();
    if (!component) return std::nullopt;
    return ToValue(component->*member);
  };
  return binding;
}

// As Member, for the few keys whose level files expect another default than a fresh component holds.
template <class C, class M>
MemberBinding Member(M C::*member, M levelDefault) {
  // Type, apply and read come from the one-argument form unchanged. M is deduced from both
  // arguments, so the level default must have exactly the member's type: true for a bool, or an
  // enumerator of the same enum.
  MemberBinding binding = Member(member);
  // The override has to sit in the binding and not in the row's own fallback, because BuildKinds
  // overwrites the row's fallback with this one. The component's own default is untouched, so an
  // object made without applying level values still starts with that.
  binding.fallback = ToValue(levelDefault);
  return binding;
}

// The keys of the breaking objects, each on its own component.
template <class C>
KeyRow ExplosionForce() {
  // Kept apart from Breaking because a fan scatters pieces but takes neither partDestroyDelay nor
  // doChildParentNull. The saw has a key of the same name with another meaning and writes its own
  // row.
  return {.key = "explosionForce",
          .member = Member(&C::explosionForce),
          .min = 0,
          .meaning = "force scale of the scatter of the pieces"};
}
// C must have all three members under these names, otherwise the instantiation does not compile.
// It is used for ActivateDestruction and IceBreak.
template <class C>
std::vector<KeyRow> Breaking() {
  return {ExplosionForce<C>(),
          {.key = "partDestroyDelay",
           .member = Member(&C::partDestroyDelay),
           .min = 0,
           .meaning = "seconds until the pieces are destroyed"},
          {.key = "doChildParentNull",
           .member = Member(&C::doChildParentNull),
           .meaning = "detach the pieces from the object at the break"}};
}

// The keys of a breaking object that something rests on.
template <class C>
std::vector<KeyRow> DependentObject(std::vector<std::string_view> kinds) {
  // Gives four rows: three bound to members of C and one reference. The reference carries no
  // binding, so apply cannot fill it, and the object it names has to be connected by other means.
  // Its flag is the key of the bool row at the top of this list, and the two spellings must match.
  // The kinds argument differs per caller in principle and is moved into the reference row, the
  // only one that needs it.
  return {{.key = "haveDependentObject",
           .member = Member(&C::haveDependentObject),
           .meaning = "an object rests on this one"},
          {.key = "dependentObjectParentNull",
           .member = Member(&C::dependentObjectParentNull),
           .meaning = "detach that object when it drops"},
          {.key = "dependentObject",
           .type = V::kRef,
           .refKinds = std::move(kinds),
           .flag = "haveDependentObject",
           .meaning = "the resting object"},
          {.key = "dependentObjectDropSpeed",
           .member = Member(&C::dependentObjectDropSpeed),
           .min = 0,
           .meaning = "downward impulse given to it"}};
}

// Lets a row combine shared key lists with its own, which a braced list alone cannot do. The keys
// of a come first, then those of b, and that order carries into the table and the dictionary. For
// the fan, the inner call joins 1 and 4 keys and the outer one adds 2, giving 7.
std::vector<KeyRow> Join(std::vector<KeyRow> a, std::vector<KeyRow> b) {
  // Repeated keys are not looked for. If both lists held the same key, KindRow::Find would return
  // the one from a and the other would never be found by name.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Works in two passes: the literal rows first, then a loop that completes them. A row is not
// usable before the loop has run, since a bound key still lacks its real type and default until
// then.
std::vector<KindRow> BuildKinds() {
  // Fields left out of a row keep the defaults of KindRow or KeyRow. A key that is neither bound
  // nor a reference gets no help from the loop below, so it must state its type and fallback here,
  // as bgScale, balloons, Soundclip and call do. The component text is only a label; which C++
  // type is written to is decided by the Member argument. Names are views of string literals, so
  // they outlive the table.
  std::vector<KindRow> kinds = {
      // Level structure.
      {.kind = "spawn", .component = "LevelData.SpawnPos", .defaultSize = {0.2f, 2, 0.2f}, .single = true},
      {.kind = "camera",
       .component = "LevelData.camPos",
       .defaultZ = -24.17f,
       .single = true,
       .keys = {{.key = "bgScale",
                 .type = V::kVec3,
                 .fallback = glm::vec3(1, 1, 1),
                 .meaning = "local scale given to the background (isBgScaleChange)"}}},
      {.kind = "tutorial", .component = "LevelData.Tutotial", .single = true},
      // Surfaces.
      {.kind = "wall", .component = "wall", .solid = true},
      {.kind = "mirror", .component = "mirror wall", .solid = true},
      {.kind = "metal", .component = "metal wall", .solid = true},
      {.kind = "prop", .component = "loose object with a rigid body"},
      // Enemies.
      {.kind = "enemy",
       .component = "Enemy",
       .defaultSize = {1, 2, 1},
       .counting = Counting::kAlways,
       .keys = {{.key = "dontShock",
                 .member = Member(&lo::Enemy::dontShock),
                 .meaning = "the scared reaction leaves the animator and trembling alone"},
                {.key = "FireBallSpeed",
                 .member = Member(&lo::Enemy::FireBallSpeed),
                 .min = 0,
                 .meaning = "impulse per unit of direction of its fireballs"},
                {.key = "HaveSheild",
                 .member = Member(&lo::Enemy::HaveSheild),
                 .meaning = "the enemy holds a shield"},
                {.key = "isDependentObject",
                 .member = Member(&lo::Enemy::isDependentObject),
                 .meaning = "something hangs on or stands with this enemy"},
                {.key = "dependentObject",
                 .type = V::kRef,
                 .refKinds = {"prop"},
                 .flag = "isDependentObject",
                 .meaning = "that thing"},
                {.key = "haveRigibody",
                 .member = Member(&lo::Enemy::haveRigibody),
                 .meaning = "the enemy has a rigid body of its own"},
                {.key = "playExtraDeadParticle",
                 .member = Member(&lo::Enemy::playExtraDeadParticle),
                 .meaning = "big enemy: an extra death particle"},
                {.key = "doParentNull",
                 .member = Member(&lo::Enemy::doParentNull),
                 .meaning = "detach from its parent when frozen or killed"},
                {.key = "customColorChange",
                 .member = Member(&lo::MaterialBlender::customColorChange),
                 .names = {"None", "Yellow", "Red", "Teal", "Purple", "Orange", "Magenda", "Green", "Cyan",
                           "Blue"},
                 .meaning = "colour override"},
                {.key = "customOutFitChange",
                 .member = Member(&lo::MaterialBlender::customOutFitChange),
                 .names = {"None", "Hat", "JingaHat", "Jokar", "Empty"},
                 .meaning = "hat override"},
                {.key = "blendDuration",
                 .member = Member(&lo::MaterialBlender::blendDuration),
                 .min = 0,
                 .meaning = "seconds of the blend to the dead look"},
                {.key = "blendEndPoint",
                 .member = Member(&lo::MaterialBlender::blendEndPoint),
                 .meaning = "blend value at the end of that blend"},
                {.key = "useUnscaledTime",
                 .member = Member(&lo::MaterialBlender::useUnscaledTime),
                 .meaning = "blend on real time"}}},
      // Power-up blocks.
      {.kind = "fire_block",
       .component = "FireEffect",
       .keys = {{.key = "haveDependentObject",
                 .member = Member(&lo::FireEffect::haveDependentObject),
                 .meaning = "the block is tied to a barrier removed on pick-up"},
                {.key = "dependentObject",
                 .type = V::kRef,
                 .refKinds = {"wall", "mirror", "metal", "breakable", "tree_trunk", "prop"},
                 .flag = "haveDependentObject",
                 .meaning = "that barrier"}}},
      {.kind = "electric_block", .component = "ElectricEffect"},
      {.kind = "aimlock_block", .component = "AimLock"},
      {.kind = "icelock_block", .component = "IceLock"},
      // Hazards.
      {.kind = "breakable",
       .component = "ActivateDestruction",
       .solid = true,
       .keys = Join(Breaking<lo::ActivateDestruction>(),
                    DependentObject<lo::ActivateDestruction>({"prop", "enemy"}))},
      {.kind = "ice_block",
       .component = "IceBreak",
       .defaultSize = {1.2f, 2.2f, 1.2f},
       .keys = Join({{.key = "FreezedEnemy",
                      .type = V::kRef,
                      .refKinds = {"enemy"},
                      .required = true,
                      .meaning = "the enemy inside this ice block"}},
                    Breaking<lo::IceBreak>())},
      {.kind = "fan",
       .component = "Fan",
       .defaultSize = {2, 0.5f, 1},
       .solid = true,
       .keys = Join(Join({ExplosionForce<lo::Fan>()}, DependentObject<lo::Fan>({"prop", "enemy"})),
                    {{.key = "ChangeAnim",
                      .member = Member(&lo::Fan::ChangeAnim),
                      .meaning = "a character reacts to the break"},
                     {.key = "CharAnim",
                      .type = V::kRef,
                      .refKinds = {"enemy"},
                      .flag = "ChangeAnim",
                      .meaning = "that character (trigger \"Drop\")"}})},
      {.kind = "drum",
       .component = "DrumBlast",
       .defaultSize = {1, 1.4f, 1},
       .solid = true,
       .keys = {{.key = "blastRadius",
                 .member = Member(&lo::DrumBlast::blastRadius),
                 .min = 0,
                 .meaning = "radius of the blast sphere"},
                {.key = "blastForce",
                 .member = Member(&lo::DrumBlast::blastForce),
                 .min = 0,
                 .meaning = "push given to bodies in the sphere"},
                {.key = "blastHeightOffset",
                 .member = Member(&lo::DrumBlast::blastHeightOffset),
                 .meaning = "height of the sphere's centre above the drum"}}},
      {.kind = "tree_trunk",
       .component = "TreeTrunk",
       .defaultSize = {1, 3, 1},
       .keys = {{.key = "fadeDuration",
                 .member = Member(&lo::TreeTrunk::fadeDuration),
                 .min = 0,
                 .meaning = "seconds of the fade"},
                {.key = "fadeOut",
                 .member = Member(&lo::TreeTrunk::fadeOut),
                 .meaning = "fade to transparent (true) or to opaque (false)"}}},
      {.kind = "saw",
       .component = "TriggerByPlayer",
       .defaultSize = {1.5f, 1.5f, 0.2f},
       .keys = {{.key = "explosionForce",
                 .member = Member(&lo::TriggerByPlayer::explosionForce),
                 .min = 0,
                 .meaning = "launch impulse of a struck saw"},
                // The component cuts only by default; a saw placed by a level is a saw.
                {.key = "isSaw",
                 .member = Member(&lo::TriggerByPlayer::isSaw, true),
                 .meaning = "flies off when struck; without it the object only cuts"}}},
      {.kind = "balloon",
       .component = "BalloonController",
       .defaultSize = {1, 1.5f, 1},
       .keys = {{.key = "enemy",
                 .type = V::kRef,
                 .refKinds = {"enemy"},
                 .required = true,
                 .meaning = "the enemy the balloons carry"},
                {.key = "balloons",
                 .type = V::kInt,
                 .fallback = std::int32_t{1},
                 .min = 1,
                 .max = 8,
                 .meaning = "number of balloons"},
                {.key = "floatForce",
                 .member = Member(&lo::BalloonController::floatForce),
                 .min = 0,
                 .meaning = "upward impulse per balloon"},
                {.key = "randomForceRange",
                 .member = Member(&lo::BalloonController::randomForceRange),
                 .min = 0,
                 .meaning = "bound of the random sideways impulse"}}},
      // Duels and multipliers.
      {.kind = "ai_lancer",
       .component = "PlayerArrowController (isAIObj)",
       .defaultSize = {0.2f, 2, 0.2f},
       .counting = Counting::kWhenDuelled,
       .keys = {{.key = "AiCanNotMove",
                 .member = Member(&PlayerArrowController::AiCanNotMove),
                 .meaning = "never swings by itself"},
                // A fresh detector has found no face yet; a placed lancer starts stuck by its bottom.
                {.key = "currentStuckFace",
                 .member = Member(&ArrowFaceDetector::currentStuckFace, lancers::ArrowFace::BottomIsStuck),
                 .names = {"TopIsStuck", "BottomIsStuck", "None"},
                 .meaning = "which end is stuck"},
                {.key = "aiIdleDelayRange",
                 .member = Member(&PlayerArrowController::aiIdleDelayRange),
                 .type = V::kRange,
                 .min = 0,
                 .meaning = "seconds of wait before each swing"},
                {.key = "aiDragSpeedRange",
                 .member = Member(&PlayerArrowController::aiDragSpeedRange),
                 .type = V::kRange,
                 .min = 0,
                 .meaning = "length of the drag per frame"},
                {.key = "aiRetargetTimeRange",
                 .member = Member(&PlayerArrowController::aiRetargetTimeRange),
                 .type = V::kRange,
                 .min = 0,
                 .meaning = "seconds before a new drag target"},
                {.key = "aiAimHoldRange",
                 .member = Member(&PlayerArrowController::aiAimHoldRange),
                 .type = V::kRange,
                 .min = 0,
                 .meaning = "seconds of a swing"},
                {.key = "aiMaxBlockedFrames",
                 .member = Member(&PlayerArrowController::aiMaxBlockedFrames),
                 .min = 1,
                 .meaning = "blocked frames before turning away"}}},
      {.kind = "duel_trigger",
       .component = "PvpAiTrigger",
       .defaultSize = {1, 2.5f, 1},
       .keys = {{.key = "ai",
                 .type = V::kRef,
                 .refKinds = {"ai_lancer"},
                 .required = true,
                 .meaning = "the computer lancer this trigger belongs to"},
                {.key = "laterLaunchWins",
                 .member = Member(&lancers::PvpAiTrigger::laterLaunchWins),
                 .meaning = "with both in flight, the later launch wins"},
                {.key = "allowMultiKillsPerLaunch",
                 .member = Member(&lancers::PvpAiTrigger::allowMultiKillsPerLaunch),
                 .meaning = "may resolve more than once per launch"}}},
      {.kind = "multiplier",
       .component = "Multiplier",
       .defaultSize = {2, 0.3f, 1},
       .keys = {{.key = "multiPlayerDistance",
                 .member = Member(&lancers::Multiplier::multiPlayerDistance),
                 .meaning = "degrees between the copies"},
                {.key = "multiplayerFactor",
                 .member = Member(&lancers::Multiplier::multiplayerFactor),
                 .min = 1,
                 .max = 16,
                 .meaning = "lancers after the gate, the passing one included"}}},
      // Ambient behaviours.
      {.kind = "blinker",
       .component = "EmissionBlinker",
       .keys = {{.key = "onTime",
                 .member = Member(&lo::EmissionBlinker::onTime),
                 .min = 0,
                 .meaning = "seconds lit"},
                {.key = "offTime",
                 .member = Member(&lo::EmissionBlinker::offTime),
                 .min = 0,
                 .meaning = "seconds dark"}}},
      {.kind = "bubble", .component = "BubbleFast"},
      {.kind = "bubble_big", .component = "BubbleFastBig"},
      {.kind = "spinner",
       .component = "ObjectRotation",
       // "x", "y" and "z" name the entry's position, so the axis flags take a prefix.
       .keys = {{.key = "speed",
                 .member = Member(&lo::ObjectRotation::speed),
                 .meaning = "degrees per second"},
                {.key = "spinX",
                 .member = Member(&lo::ObjectRotation::x),
                 .meaning = "turn about the own x axis (`x`)"},
                {.key = "spinY",
                 .member = Member(&lo::ObjectRotation::y),
                 .meaning = "turn about the own y axis (`y`)"},
                {.key = "spinZ",
                 .member = Member(&lo::ObjectRotation::z),
                 .meaning = "turn about the own z axis (`z`)"}}},
      {.kind = "spring",
       .component = "springAnim",
       .keys = {{.key = "downScale",
                 .member = Member(&lo::springAnim::downScale),
                 .min = 0,
                 .meaning = "y scale at the start of a spring"},
                {.key = "upScale",
                 .member = Member(&lo::springAnim::upScale),
                 .min = 0,
                 .meaning = "y scale at the top"},
                {.key = "upDuration",
                 .member = Member(&lo::springAnim::upDuration),
                 .min = 0,
                 .meaning = "seconds up"},
                {.key = "settleDuration",
                 .member = Member(&lo::springAnim::settleDuration),
                 .min = 0,
                 .meaning = "seconds to settle"}}},
      {.kind = "scroll_texture",
       .component = "ScrollMaterialOffset",
       .keys = {{.key = "scrollSpeed",
                 .member = Member(&lo::ScrollMaterialOffset::scrollSpeed),
                 .meaning = "texture units per second"}}},
      {.kind = "scroll_shader",
       .component = "ScrollShaderOffset",
       .keys = {{.key = "rend",
                 .type = V::kRef,
                 .refKinds = {"wall", "mirror", "metal"},
                 .meaning =
                     "the surface whose texture scrolls, on a copy of its material (default: the entry's "
                     "own belt)"},
                {.key = "scrollSpeed",
                 .member = Member(&lo::ScrollShaderOffset::scrollSpeed),
                 .meaning = "texture units per second"},
                {.key = "currentOffset",
                 .member = Member(&lo::ScrollShaderOffset::currentOffset),
                 .meaning = "texture offset at the start"}}},
      {.kind = "pop_up",
       .component = "ScaleAndLift",
       .keys = {{.key = "targetScale",
                 .member = Member(&lo::ScaleAndLift::targetScale),
                 .meaning = "scale at the end"},
                {.key = "scaleDuration",
                 .member = Member(&lo::ScaleAndLift::scaleDuration),
                 .min = 0,
                 .meaning = "seconds"},
                {.key = "scaleDelay",
                 .member = Member(&lo::ScaleAndLift::scaleDelay),
                 .min = 0,
                 .meaning = "seconds"},
                {.key = "liftAmount",
                 .member = Member(&lo::ScaleAndLift::liftAmount),
                 .meaning = "world units of rise"},
                {.key = "liftDuration",
                 .member = Member(&lo::ScaleAndLift::liftDuration),
                 .min = 0,
                 .meaning = "seconds"},
                {.key = "liftDelay",
                 .member = Member(&lo::ScaleAndLift::liftDelay),
                 .min = 0,
                 .meaning = "seconds"},
                {.key = "unscaledTime",
                 .member = Member(&lo::ScaleAndLift::unscaledTime),
                 .meaning = "run on real time"},
                {.key = "enableFade",
                 .member = Member(&lo::ScaleAndLift::enableFade),
                 .meaning = "fade the sprite"},
                {.key = "fadeToAlpha",
                 .member = Member(&lo::ScaleAndLift::fadeToAlpha),
                 .min = 0,
                 .max = 1,
                 .meaning = "alpha at the end"},
                {.key = "fadeDuration",
                 .member = Member(&lo::ScaleAndLift::fadeDuration),
                 .min = 0,
                 .meaning = "seconds"},
                {.key = "fadeDelay",
                 .member = Member(&lo::ScaleAndLift::fadeDelay),
                 .min = 0,
                 .meaning = "seconds"}}},
      {.kind = "flip",
       .component = "ChangeRotation",
       .keys = {{.key = "withRotation",
                 .member = Member(&lo::ChangeRotation::withRotation),
                 .meaning = "flip by turning about y instead of mirroring the x scale"}}},
      {.kind = "auto_disable",
       .component = "AutoDisableOrDestroy",
       .keys = {{.key = "destroyInstead",
                 .member = Member(&lo::AutoDisableOrDestroy::destroyInstead),
                 .meaning = "destroy instead of deactivating"},
                {.key = "delay",
                 .member = Member(&lo::AutoDisableOrDestroy::delay),
                 .min = 0,
                 .meaning = "seconds after each enabling"}}},
      {.kind = "step_sound",
       .component = "PlayOnStepSound",
       // The game's one-shot sounds by their names; the menu music loops and is no step.
       .keys = {{.key = "Soundclip",
                 .type = V::kEnum,
                 .fallback = std::int32_t{0},
                 .names = {"None",
                           "ClickSound",
                           "KillSound",
                           "KillFireSound",
                           "KillByFireSound",
                           "KillLightiningSound",
                           "KillByLightiningSound",
                           "MattleSound",
                           "WallHitSound",
                           "MirrorSound",
                           "ElasticSound",
                           "MirrorBreakSound",
                           "MultiPickSound",
                           "EnemyScareSound",
                           "PlayerDeadSound",
                           "AIDeadSound",
                           "FailedSound",
                           "SuccessSound",
                           "WoodBreakSound",
                           "IceBreakSound",
                           "FanBreakSound"},
                 .meaning = "the game's sound played by the first, third, fifth... `PlaySound`"}}},
      // Wiring: a moment of one object calls an operation of another.
      {.kind = "event",
       .component = "LevelEvent",
       .keys = {{.key = "when",
                 .member = Member(&lo::LevelEvent::when),
                 .names = {"death", "landed", "never"},
                 .meaning = "the moment: the source enemy dies, a lancer lands on the source, or only when "
                            "fired by a scenario"},
                {.key = "source",
                 .type = V::kRef,
                 .refKinds = {"enemy", "wall", "mirror", "metal", "prop", "breakable", "fan", "drum", "saw"},
                 .meaning = "the object whose moment it waits for (not needed with \"never\")"},
                {.key = "target",
                 .type = V::kRef,
                 .refKinds = {"spinner", "spring", "flip", "auto_disable", "step_sound"},
                 .required = true,
                 .meaning = "the object whose operation it calls"},
                // The component holds the operation's name; the file picks it from this list.
                {.key = "call",
                 .type = V::kEnum,
                 .fallback = std::int32_t{0},
                 .names = {"PlayAnim", "PlaySpring", "changeSpeed", "ChangeRotationFunc", "HandleAction",
                           "PlaySound"},
                 .meaning = "the operation called on the target"},
                {.key = "argument",
                 .member = Member(&lo::LevelEvent::argument),
                 .meaning = "the argument of changeSpeed (degrees per second)"},
                {.key = "once",
                 .member = Member(&lo::LevelEvent::once),
                 .meaning = "call it at the first moment only"}},
       .placeless = true},
  };
  // A bound key takes its type and default from the member; a reference is "" when absent.
  for (KindRow& kind : kinds) {
    // The key is taken by non-const reference because its type and fallback are changed in place.
    for (KeyRow& key : kind.keys) {
      // Unbound keys skip this block and keep what their row says.
      if (key.member) {
        // Only a row marked kRange can fail this, since for other types the comparison is of the
        // member's type with itself. aiIdleDelayRange passes because its member is a vec2; marking
        // a float member as kRange would stop here in a build with assertions.
        assert((key.type == V::kRange ? V::kVec2 : key.member.type) == key.member.type &&
               "a bound key's type is its member's (a range is a vec2)");
        // A range must keep its own type: the member only knows it is a vec2, and copying that
        // would lose the difference between "[min, max]" and "[x, y]". For other bound keys the
        // member decides, so a type written in the row would be replaced.
        if (key.type != V::kRange) key.type = key.member.type;
        // This is unconditional, so a fallback written in a bound row has no effect. For isSaw the
        // value copied is the true passed to Member, not what a fresh TriggerByPlayer holds.
        key.fallback = key.member.fallback;
      }
      // Puts a string into the Value, so code that reads a reference finds the right alternative
      // even though no reference row writes a fallback.
      if (key.type == V::kRef) key.fallback = std::string();
      // Has to come after the type was copied: customColorChange lists names but no type, and
      // becomes kEnum only through its member. It catches both mistakes, an enum member bound
      // without names and names given to a key of another type.
      assert((key.type == V::kEnum) == !key.names.empty() &&
             "an enumeration, and only one, names its values");
    }
  }
  return kinds;
}

}  // namespace

// Names a type by how its value is written in the level file, not by its C++ type: an enumeration
// is a "name" because it is authored as one of its listed words, and a reference is an "id". The
// two vec2-based types get different texts, so a message can tell a point from a range.
std::string_view ValueTypeName(ValueType type) {
  // There is no default label, so a compiler that checks switches over enums can point out an
  // enumerator added later without a text.
  switch (type) {
    case V::kBool:
      return "bool";
    case V::kInt:
      return "integer";
    case V::kFloat:
      return "number";
    case V::kEnum:
      return "name";
    case V::kVec2:
      return "[x, y]";
    case V::kRange:
      return "[min, max]";
    case V::kVec3:
      return "[x, y, z]";
    case V::kRef:
      return "id";
  }
  // Reached only for a value that matches none of the cases; it also gives every path a return.
  return "?";
}

// Compares exactly, case included, and returns null for a key the kind lacks. Position and the
// other keys shared by entries are not listed per kind: for a spinner, "spinX" is found but "x" is
// not. The pointer refers into this row's own vector, so it lasts only as long as the row does; a
// copied KindRow gives pointers into the copy.
const KeyRow* KindRow::Find(std::string_view key) const {
  for (const KeyRow& row : keys) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// The returned view is read-only and needs no setup call before it.
std::span<const KindRow> Kinds() {
  // Built by the first caller and only once, even when several threads arrive together, because
  // the language guards the initialization of a local static. BuildKinds and the component
  // constructors it runs must not come back here, as re-entering the initialization is undefined.
  // The vector is never changed afterwards, which keeps row addresses fixed for LevelEntry::row.
  static const std::vector<KindRow> kinds = BuildKinds();
  return kinds;
}

// Exact match over the whole table, so "bubble" never finds "bubble_big". An unknown kind gives
// null, which the caller must test before using the row. If a kind were listed twice, the earlier
// row would win.
const KindRow* FindKind(std::string_view kind) {
  for (const KindRow& row : Kinds()) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// Meant for a name that FindKind did not find: it offers the full list of kinds to the JSON
// library's nearest-key search, so suggestions follow the table without a second list.
std::string SuggestKind(std::string_view kind) {
  std::vector<std::string_view> names;
  // Only views are gathered, and the text they point to belongs to the table's literals, so
  // nothing here can dangle.
  for (const KindRow& row : Kinds()) names.push_back(row.kind);
  return json::NearestKey(kind, names);
}

// The order is part of the meaning: a name's position is the number kept in LevelFile::bgChange,
// so "Green" at position 2 stands for 2. Inserting or reordering names would change the background
// of existing values.
std::span<const std::string_view> BgChangeNames() {
  // Static storage is required because the span only points at the array; a plain local would be
  // gone once the function returns.
  static constexpr std::array<std::string_view, 5> kNames{"White", "Blue", "Green", "Purple", "Yellow"};
  return kNames;
}

// The first seven are spelled exactly like the members of LevelFile, "CompleteParticlePostion"
// included, and the eighth holds the array of placed entries. Correcting a spelling here alone
// would make the list disagree with level files already written.
std::span<const std::string_view> RootKeys() {
  static constexpr std::array<std::string_view, 8> kKeys{"EnemyCounter",
                                                         "bgChange",
                                                         "isTreeTrunkLevel",
                                                         "isBgScaleChange",
                                                         "isChangeComParticlePos",
                                                         "CompleteParticlePostion",
                                                         "isTutorial",
                                                         "objects"};
  return kKeys;
}

// Makes the text of a fuzzing dictionary: a comment line, then one quoted token per line. Tokens
// keep the order in which they are first met, with nothing sorted or hashed, so the same table
// gives the same text each time and can be compared with a stored copy. Any new kind, key or
// enumeration name changes the result.
std::string LevelDictionary() {
  // These nine tokens go in directly because they appear bare in JSON. Passed through add they
  // would gain quotes, and true would become the string "true".
  std::vector<std::string> words = {"{", "}", "[", "]", ":", ",", "true", "false", "\""};
  // Adds a name as it stands in a level file, with its quotes, unless it is already there.
  auto add = [&words](std::string_view name) {
    std::string quoted = "\"" + std::string(name) + "\"";
    // Names repeat across the table: "explosionForce" belongs to four kinds and "None" to four
    // name lists, yet each gives one line, at the place of its first use. The search is linear,
    // which is enough for a list of this size.
    if (std::find(words.begin(), words.end(), quoted) == words.end()) words.push_back(std::move(quoted));
  };
  for (std::string_view key : RootKeys()) add(key);
  for (std::string_view name : BgChangeNames()) add(name);
  // The keys shared by entries come from kEntryKeys because the kinds' own key lists do not hold
  // them.
  for (std::string_view key : kEntryKeys) add(key);
  for (const KindRow& kind : Kinds()) {
    add(kind.kind);
    for (const KeyRow& key : kind.keys) {
      add(key.key);
      // Keys that are not enumerations have an empty list here and add nothing.
      for (std::string_view name : key.names) add(name);
    }
  }
  // This line belongs to the returned text, so rewording it also makes a stored copy out of date.
  std::string text =
      "# Made from the kinds table (LevelDictionary); a test fails when it is out of date. See "
      "level_reader_fuzz.cpp.\n";
  // Each token is wrapped in a second pair of quotes, this time the dictionary's own. The bare
  // token { becomes "{", while the name wall, already held with its JSON quotes, becomes
  // "\"wall\"".
  for (const std::string& word : words) {
    text += '"';
    for (char c : word) {
      // Without the backslash, a quote inside the token would end the dictionary entry early. The
      // single-quote-mark token shows it: its one character is written as \" between the outer
      // quotes, giving "\"".
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    // Every entry ends its own line, so the text finishes with a newline, which a stored copy must
    // have too.
    text += "\"\n";
  }
  return text;
}

}  // namespace lancer::content
