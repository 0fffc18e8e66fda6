#pragma once
// The player's persisted settings and progress: level to play, sound and music volumes, vibration.

#include "platform/engine/component.h"
#include "platform/engine/instance.h"

namespace lancer::game_core {

/// Survives scene loads and lives for the whole run. Reads every value from the world's store once when
/// created; each setter writes its key, updates the field and flushes the store at once. Main thread only.
class DataManager : public engine::Component {
 public:
  /// The first DataManager created while none is alive.
  static inline engine::InstanceSlot<DataManager> Instance;

  /// Zero-based index of the level to play; the player sees this + 1. Read directly by the level core.
  int currentLevelNo = 0;
  /// Restart-advertisement alternation flag: false at every app start, kept across scene loads, never
  /// stored. Toggled directly by the level flow.
  bool RestartAdCeck = false;

  /// Sound-effect volume in decibels ("Sound").
  float SoundGetSet() const { return sound; }
  void SoundGetSet(float value);
  /// Music volume in decibels ("Music").
  float MusicGetSet() const { return music; }
  void MusicGetSet(float value);
  /// Level index ("CurrentLevelNo").
  int CurrentLevelNoGetSet() const { return currentLevelNo; }
  void CurrentLevelNoGetSet(int value);
  /// Vibration switch, 1 on, 0 off ("Vibrate").
  int VibrateGetSet() const { return Vibrate; }
  void VibrateGetSet(int value);

 protected:
  void Awake() override;

 private:
  /// First run, recognised by a missing "Sound" alone: writes the default volumes without flushing.
  void SetAllPrefOnetime();
  /// Loads every field from the store.
  void AsignVeriablesValue();
  /// What every setter does: write the key, update the field, flush.
  template <class T>
  void WriteAndFlush(const char* key, T value, T& field);

  float music = 0;
  float sound = 0;
  int Vibrate = 1;
};

}  // namespace lancer::game_core
