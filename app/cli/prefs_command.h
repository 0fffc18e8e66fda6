#pragma once
// `lancer prefs`: look at and change the player's settings store, for testers and support.

#include <filesystem>
#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

namespace lancer::cli {

/// What `lancer prefs ...` was asked to do; filled by the parser AddPrefsCommand sets up.
struct PrefsRequest {
  std::string action;  // list, get, set, delete, clear
  std::string key;
  std::string value;
  std::string type = "string";
  bool json = false;
  bool yes = false;
};

/// Adds the `prefs` subcommand and its actions to `app`, writing into `request`.
CLI::App& AddPrefsCommand(CLI::App& app, PrefsRequest& request);

/// Runs `request` on the store in `dataDir`. Returns the exit status: 0 done, 1 key not found, refused
/// or the store unusable (the file is then left as it is), 2 bad value.
int RunPrefs(const PrefsRequest& request, const std::filesystem::path& dataDir, std::ostream& out,
             std::ostream& err);

}  // namespace lancer::cli
