#pragma once
// `lancer config check FILE`: lints a remote values document before it is published.

#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

namespace lancer::cli {

struct ConfigRequest {
  std::string file;
  bool json = false;
};

/// Adds `config check` to `app`, writing into `request`.
CLI::App& AddConfigCommand(CLI::App& app, ConfigRequest& request);

/// Runs the check. Returns 0 when the document is clean, 1 when problems were found, 2 when the file
/// cannot be read or parsed.
int RunConfigCheck(const ConfigRequest& request, std::ostream& out);

}  // namespace lancer::cli
