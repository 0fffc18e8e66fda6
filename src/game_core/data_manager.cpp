/*
 * Keeps the settings in memory as a copy of the world's preference store. Awake first writes the
 * first-run volumes if needed and then loads the fields, so a first run gets those defaults and
 * not the load fallbacks. Afterwards the setters go through WriteAndFlush, which brings store and
 * field to the same value.
 */
#include "game_core/data_manager.h"

#include <type_traits>

#include "platform/engine/world.h"
#include "platform/store/prefs_store.h"

namespace lancer::game_core {
namespace {

constexpr const char* kCurrentLevelNoKey = "CurrentLevelNo";
constexpr const char* kSoundKey = "Sound";
constexpr const char* kMusicKey = "Music";
constexpr const char* kVibrateKey = "Vibrate";

constexpr float kFirstRunSound = -20.0f;
constexpr float kFirstRunMusic = -50.0f;

}  // namespace

void DataManager::Awake() {
  // A later DataManager leaves the title alone but still loads, like the first.
  Instance.Claim(*this);
  GetWorld().DontDestroyOnLoad(GetGameObject());
  SetAllPrefOnetime();
  AsignVeriablesValue();
}

// A Music value already stored is overwritten as well when Sound is missing.
void DataManager::SetAllPrefOnetime() {
  store::PrefsStore& prefs = GetWorld().Prefs();
  if (prefs.HasKey(kSoundKey)) return;
  // Left for the store's next flush, not flushed here.
  prefs.SetFloat(kSoundKey, kFirstRunSound);
  prefs.SetFloat(kMusicKey, kFirstRunMusic);
}

void DataManager::AsignVeriablesValue() {
  const store::PrefsStore& prefs = GetWorld().Prefs();
  // The fallbacks count when a key is absent: with Sound stored but Music not, music becomes 0,
  // not -50.
  music = prefs.GetFloat(kMusicKey, 0.0f);
  sound = prefs.GetFloat(kSoundKey, 0.0f);
  Vibrate = prefs.GetInt(kVibrateKey, 1);
  currentLevelNo = prefs.GetInt(kCurrentLevelNoKey, 0);
}

void DataManager::SoundGetSet(float value) {
  WriteAndFlush(kSoundKey, value, sound);
}
void DataManager::MusicGetSet(float value) {
  WriteAndFlush(kMusicKey, value, music);
}
void DataManager::CurrentLevelNoGetSet(int value) {
  WriteAndFlush(kCurrentLevelNoKey, value, currentLevelNo);
}
void DataManager::VibrateGetSet(int value) {
  WriteAndFlush(kVibrateKey, value, Vibrate);
}

// A T other than float is stored through SetInt.
template <class T>
void DataManager::WriteAndFlush(const char* key, T value, T& field) {
  store::PrefsStore& prefs = GetWorld().Prefs();
  if constexpr (std::is_same_v<T, float>) {
    prefs.SetFloat(key, value);
  } else {
    prefs.SetInt(key, value);
  }
  field = value;
  prefs.Flush();
}

}  // namespace lancer::game_core
