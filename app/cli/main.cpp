// The `lancer` command line: headless runs and tools for level designers and live-ops.

#include <iostream>

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App app{
      "lancer - a puzzle-action game with a remotely steered ad and analytics framework.\n"
      "Headless runs and tools; each command has its own --help."};
  app.set_version_flag("--version", std::string("lancer ") + LANCER_VERSION);
  app.require_subcommand(0, 1);
  app.footer("Data folder: $XDG_DATA_HOME/lancer, else ~/.local/share/lancer.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (argc == 1) std::cout << app.help();
  return 0;
}
