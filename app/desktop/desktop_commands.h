#pragma once
// The desktop front end's commands on the `lancer` command line: `render` and `play`.

#include <CLI/CLI.hpp>

namespace lancer::desktop {

/// Adds `render` and `play` to `app`. Each runs when parsed and ends the parse with its exit code as a
/// CLI::RuntimeError, which `app.exit` turns into the process's exit code without printing.
void AddDesktopCommands(CLI::App& app);

}  // namespace lancer::desktop
