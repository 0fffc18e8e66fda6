// The `lancer` command line: headless runs and tools for level designers and live-ops.

#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"

int main(int argc, char** argv) {
  return lancer::cli::RunCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
                                     LANCER_VERSION, std::cout, std::cerr);
}
