#pragma once
// Where the game keeps its per-user files.

#include <filesystem>
#include <string_view>

namespace lancer::store {

/// File name of the preferences database inside the data folder.
inline constexpr std::string_view kPrefsFileName = "prefs.sqlite";

/// The per-user data folder: `$XDG_DATA_HOME/lancer` when that variable is set, non-empty and absolute,
/// else `$HOME/.local/share/lancer` (the home folder from the password database when HOME is unusable).
/// Reads the environment on each call; does not create the folder. Any thread, as long as nobody
/// changes the environment meanwhile.
std::filesystem::path DefaultDataDir();

}  // namespace lancer::store
