// The `lancer` command line: headless runs and tools for level designers and live-ops.

#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#ifdef LANCER_HAS_DESKTOP
#include "desktop_commands.h"
#endif

int main(int argc, char** argv) {
  std::function<void(CLI::App&)> desktop;
#ifdef LANCER_HAS_DESKTOP
  desktop = [](CLI::App& app) { lancer::desktop::AddDesktopCommands(app); };  // render, play
#endif
  return lancer::cli::RunCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
                                     LANCER_VERSION, std::cout, std::cerr, desktop);
}
