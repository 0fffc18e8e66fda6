/*
 * Builds the parser, lets it fill one request per command, then calls the command that was parsed.
 * The requests are locals bound to the parser by reference, so they stay in this one function
 * until the chosen command returns. With no command named, the help is printed and the status is
 * 0.
 */
#include "command_line.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include <CLI/CLI.hpp>

#include "ads_sim_command.h"
#include "config_command.h"
#include "game_sim_command.h"
#include "levels_command.h"
#include "platform/store/data_dir.h"
#include "prefs_command.h"

namespace lancer::cli {

int RunCommandLine(std::vector<std::string> args, const std::string& version, std::ostream& out,
                   std::ostream& err, const std::function<void(CLI::App&)>& moreCommands) {
  CLI::App app{
      "lancer - a puzzle-action game with a remotely steered ad and analytics framework.\n"
      "Headless runs and tools; each command has its own --help.",
      "lancer"};
  app.set_version_flag("--version", "lancer " + version);
  // None or one: a bare `lancer` passes the parser and falls through to the help at the end, while
  // two commands are a usage error.
  app.require_subcommand(0, 1);
  std::string dataDir;
  app.add_option("--data-dir", dataDir,
                 "Folder of the player's stored settings (default: $XDG_DATA_HOME/lancer, else "
                 "~/.local/share/lancer)");

  PrefsRequest prefs;
  CLI::App& prefsCommand = AddPrefsCommand(app, prefs);
  ConfigRequest config;
  CLI::App& configCommand = AddConfigCommand(app, config);
  AdsSimRequest adsSim;
  CLI::App& adsSimCommand = AddAdsSimCommand(app, adsSim);
  AdsSimRequest gameSim;
  CLI::App& gameSimCommand = AddGameSimCommand(app, gameSim);
  LevelsRequest levels;
  CLI::App& levelsCommand = AddLevelsCommand(app, levels);
  if (moreCommands) moreCommands(app);

  std::reverse(args.begin(), args.end());  // the parser takes them last first
  try {
    app.parse(args);
  } catch (const CLI::RuntimeError& e) {
    return e.get_exit_code();  // a command that ran while parsing, with its own status
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with 0; every usage error gets the documented 2, not the parser's
    // own codes (104, 106, 109...).
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }
  // Worked out after the parse, since `dataDir` is still empty before it.
  const std::filesystem::path data =
      dataDir.empty() ? store::DefaultDataDir() : std::filesystem::path(dataDir);
  if (prefsCommand.parsed()) return RunPrefs(prefs, data, out, err);
  if (configCommand.parsed()) return RunConfigCheck(config, out);
  if (adsSimCommand.parsed()) return RunAdsSim(adsSim, out, err);
  if (gameSimCommand.parsed()) return RunGameSim(gameSim, out, err);
  if (levelsCommand.parsed()) return RunLevels(levelsCommand, levels, out, err);
  out << app.help();
  return 0;
}

}  // namespace lancer::cli
