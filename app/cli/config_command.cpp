/*
 * Lints one remote values document and prints the result as text or as one JSON object. Both forms
 * and the exit status come from the same LintReport, so the printed word and the status agree.
 * Refusing an unreadable file is part of the report, not a separate path.
 */
#include "config_command.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/json/utf8_dump.h"
#include "remote_config/document_linter.h"

namespace lancer::cli {

CLI::App& AddConfigCommand(CLI::App& app, ConfigRequest& request) {
  // Exactly one subcommand is required, so a bare `config` ends as a usage error and
  // RunConfigCheck can assume that `check` was asked for.
  CLI::App& config =
      *app.add_subcommand("config", "Tools for remote values documents")->require_subcommand(1);
  CLI::App& check = *config.add_subcommand(
      "check",
      "Report every problem of a remote values document with its key path: refusals, unknown keys, wrong "
      "types, texts outside their vocabularies, malformed MAX ids. Exit status 0 clean, 1 problems, 2 "
      "unreadable.");
  check.add_option("file", request.file, "The document (JSON)")->required();
  check.add_flag("--json", request.json, "Print the report as one JSON object");
  return config;
}

int RunConfigCheck(const ConfigRequest& request, std::ostream& out) {
  using Status = remote_config::LintReport::Status;
  const remote_config::LintReport report = remote_config::LintRemoteValuesFile(request.file);
  const char* status = report.status == Status::kClean      ? "clean"
                       : report.status == Status::kProblems ? "problems"
                                                            : "unreadable";
  if (request.json) {
    nlohmann::json issues = nlohmann::json::array();
    for (const json::Issue& issue : report.issues.Issues()) {
      issues.push_back({{"kind", json::IssueKindName(issue.kind)},
                        {"path", issue.path},
                        {"message", issue.message},
                        {"suggestion", issue.suggestion}});
    }
    nlohmann::json answer{{"file", request.file}, {"status", status}, {"issues", issues}};
    // Whether bytes had to be replaced is known only after a dump, so the text is made once to
    // find out and, if needed, a second time with the flag in it.
    bool replaced = false;
    std::string text = json::DumpUtf8(answer, 2, &replaced);
    if (replaced) {
      // A file name need not be UTF-8; say that what is shown is not byte for byte.
      answer["utf8Replaced"] = true;
      text = json::DumpUtf8(answer, 2);
    }
    out << text << "\n";
  } else {
    out << request.file << ": " << status;
    if (!report.issues.Empty()) out << " (" << report.issues.Size() << ")";
    out << "\n";
    for (const std::string& line : report.issues.Lines()) out << "  " << line << "\n";
  }
  switch (report.status) {
    case Status::kClean:
      return 0;
    case Status::kProblems:
      return 1;
    case Status::kUnreadable:
      return 2;
  }
  // Reached only by a status outside the enumerators, which counts as unreadable.
  return 2;
}

}  // namespace lancer::cli
