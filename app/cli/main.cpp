// The `lancer` command line: headless runs and tools for level designers and live-ops.

#include <filesystem>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "ads_sim_command.h"
#include "config_command.h"
#include "levels_command.h"
#include "platform/store/data_dir.h"
#include "prefs_command.h"
#ifdef LANCER_HAS_DESKTOP
#include "desktop_commands.h"
#endif

int main(int argc, char** argv) {
  CLI::App app{
      "lancer - a puzzle-action game with a remotely steered ad and analytics framework.\n"
      "Headless runs and tools; each command has its own --help."};
  app.set_version_flag("--version", std::string("lancer ") + LANCER_VERSION);
  app.require_subcommand(0, 1);
  std::string dataDir;
  app.add_option("--data-dir", dataDir,
                 "Folder of the player's stored settings (default: $XDG_DATA_HOME/lancer, else "
                 "~/.local/share/lancer)");

  lancer::cli::PrefsRequest prefs;
  CLI::App& prefsCommand = lancer::cli::AddPrefsCommand(app, prefs);
  lancer::cli::ConfigRequest config;
  CLI::App& configCommand = lancer::cli::AddConfigCommand(app, config);
  lancer::cli::AdsSimRequest adsSim;
  CLI::App& adsSimCommand = lancer::cli::AddAdsSimCommand(app, adsSim);
  lancer::cli::LevelsRequest levels;
  CLI::App& levelsCommand = lancer::cli::AddLevelsCommand(app, levels);
#ifdef LANCER_HAS_DESKTOP
  lancer::desktop::AddDesktopCommands(app);  // render, play: run when parsed
#endif

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  const std::filesystem::path data =
      dataDir.empty() ? lancer::store::DefaultDataDir() : std::filesystem::path(dataDir);
  if (prefsCommand.parsed()) return lancer::cli::RunPrefs(prefs, data, std::cout, std::cerr);
  if (configCommand.parsed()) return lancer::cli::RunConfigCheck(config, std::cout);
  if (adsSimCommand.parsed()) return lancer::cli::RunAdsSim(adsSim, std::cout, std::cerr);
  if (levelsCommand.parsed()) return lancer::cli::RunLevels(levelsCommand, levels, std::cout, std::cerr);
  std::cout << app.help();
  return 0;
}
