#pragma once
// Stands in for the gameplay scene's sounds, screens and camera shake: tests of the lancer and the level
// objects read what those asked for, in order, without building the level flow.

#include <algorithm>
#include <string>
#include <string_view>

#include "game_core/game_feedback.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "support/test_world.h"

namespace lancer::testing {

/// Journals every call as the operation's name, with the clip or the focus object's name after a space
/// ("PlayKillSound", "PlayBreakSound Break", "LastEnemyDead BrainMesh"). Claims the world's sounds and
/// screens at once; `Shake()` is the camera shake to hand to a lancer.
class RecordingFeedback {
 public:
  explicit RecordingFeedback(engine::World& world) {
    engine::GameObject& object = world.CreateObject("RecordingFeedback");
    auto& sounds = object.AddComponent<Sounds>(calls_);
    auto& screens = object.AddComponent<Screens>(calls_, focus_);
    shake_ = &object.AddComponent<Shake>(calls_);
    game_core::GameFeedback::Of(world).ClaimSounds(sounds);
    game_core::GameFeedback::Of(world).ClaimScreens(screens);
  }

  const Journal& Calls() const { return calls_; }
  /// Calls equal to `call`.
  int Count(std::string_view call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
  }
  /// Calls of the operation `name`, whatever their argument.
  int CountOf(std::string_view name) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [name](const std::string& call) {
      return call == name ||
             (call.starts_with(name) && call.size() > name.size() && call[name.size()] == ' ');
    }));
  }
  void Clear() { calls_.clear(); }
  /// The focus of the last LastEnemyDead or PlayerDead; none before one.
  const engine::Transform* Focus() const { return focus_.Get(); }
  game_core::CameraShake& CameraShake() { return *shake_; }

 private:
  class Sounds final : public game_core::GameSounds {
   public:
    explicit Sounds(Journal& calls) : calls_(&calls) {}
    void PlayKillSound() override { Note("PlayKillSound"); }
    void PlayKillFireSound() override { Note("PlayKillFireSound"); }
    void PlayKillByFireSound() override { Note("PlayKillByFireSound"); }
    void PlayKillLightiningSound() override { Note("PlayKillLightiningSound"); }
    void PlayKillByLightiningSound() override { Note("PlayKillByLightiningSound"); }
    void PlayMattleSound() override { Note("PlayMattleSound"); }
    void PlayWallHitSound() override { Note("PlayWallHitSound"); }
    void PlayMirrorSound() override { Note("PlayMirrorSound"); }
    void PlayElasticSound() override { Note("PlayElasticSound"); }
    void PlayMultiPickSound() override { Note("PlayMultiPickSound"); }
    void PlayBreakSound(const audio::ClipRef& Clip) override { Note("PlayBreakSound", Clip); }
    void PlayOneShotSound(const audio::ClipRef& Clip) override { Note("PlayOneShotSound", Clip); }
    void PlayPlayerDeadSound() override { Note("PlayPlayerDeadSound"); }
    void PlayAIDeadSound() override { Note("PlayAIDeadSound"); }
    void PlayEnemyScareSound() override { Note("PlayEnemyScareSound"); }

   private:
    void Note(const char* call) { calls_->push_back(call); }
    void Note(const char* call, const audio::ClipRef& clip) {
      calls_->push_back(std::string(call) + " " + (clip ? clip->name : std::string("none")));
    }
    Journal* calls_;
  };

  class Screens final : public game_core::LevelScreens {
   public:
    Screens(Journal& calls, engine::Ref<engine::Transform>& focus) : calls_(&calls), focus_(&focus) {}
    void LastEnemyDead(engine::Transform* targetFocus) override { Note("LastEnemyDead", targetFocus); }
    void PlayerDead(engine::Transform* targetFocus) override { Note("PlayerDead", targetFocus); }
    void SetCamZoomValue() override { calls_->push_back("SetCamZoomValue"); }
    void PlayAreaTouched() override { calls_->push_back("PlayAreaTouched"); }

   private:
    void Note(const char* call, engine::Transform* focus) {
      *focus_ = engine::Ref<engine::Transform>(focus);
      calls_->push_back(std::string(call) + " " +
                        (focus ? focus->GetGameObject().Name() : std::string("none")));
    }
    Journal* calls_;
    engine::Ref<engine::Transform>* focus_;
  };

  class Shake final : public game_core::CameraShake {
   public:
    explicit Shake(Journal& calls) : calls_(&calls) {}
    void ShakeCameraFunc() override { calls_->push_back("ShakeCameraFunc"); }

   private:
    Journal* calls_;
  };

  Journal calls_;
  engine::Ref<engine::Transform> focus_;
  Shake* shake_ = nullptr;
};

}  // namespace lancer::testing
