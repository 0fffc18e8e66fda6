#pragma once
// The `lancer` command line as a whole: parsing, usage errors and the choice of command, apart from the
// process so tests can run it.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace lancer::cli {

/// Parses `args` (without the program name) and runs the command they name. Returns the exit status:
/// the command's own, 0 for --help and --version, 2 for any usage error (the parser's message goes to
/// `err`). Main thread.
/// `moreCommands` adds commands that run themselves when parsed (the desktop front end's, where it is
/// built); they end by throwing CLI::RuntimeError with their exit status, which is returned as it is.
int RunCommandLine(std::vector<std::string> args, const std::string& version, std::ostream& out,
                   std::ostream& err, const std::function<void(CLI::App&)>& moreCommands = {});

}  // namespace lancer::cli
