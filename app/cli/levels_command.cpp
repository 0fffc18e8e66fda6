#include "levels_command.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "content/levels/level_check.h"
#include "content/levels/level_renamer.h"

namespace lancer::cli {
namespace {

namespace fs = std::filesystem;
using content::LevelIssue;
using content::LevelReport;

const char* StatusName(LevelReport::Status status) {
  switch (status) {
    case LevelReport::Status::kClean:
      return "clean";
    case LevelReport::Status::kProblems:
      return "problems";
    case LevelReport::Status::kUnreadable:
      return "unreadable";
  }
  return "unreadable";
}

// The files named on the command line, a folder standing for its level files in their order.
std::vector<fs::path> Expand(const std::vector<std::string>& args, std::vector<LevelReport>& failed) {
  std::vector<fs::path> files;
  const std::vector<std::string> named = args.empty() ? std::vector<std::string>{"assets/levels"} : args;
  for (const std::string& arg : named) {
    std::error_code error;
    if (!fs::is_directory(arg, error)) {
      files.emplace_back(arg);
      continue;
    }
    Result<std::vector<std::string>> listed = content::LevelFilesInOrder(arg);
    if (!listed) {
      LevelReport report;
      report.file = arg;
      report.status = LevelReport::Status::kUnreadable;
      report.issues.push_back(
          {LevelIssue::Severity::kError, {}, {}, {}, {}, {}, listed.GetError().message, {}});
      failed.push_back(std::move(report));
      continue;
    }
    for (const std::string& name : listed.Value()) files.push_back(fs::path(arg) / name);
  }
  return files;
}

nlohmann::json IssueJson(const LevelIssue& issue) {
  nlohmann::json out{{"severity", issue.severity == LevelIssue::Severity::kError ? "error" : "warning"},
                     {"message", issue.message}};
  if (issue.entry) out["entry"] = *issue.entry;
  if (!issue.id.empty()) out["id"] = issue.id;
  if (!issue.kind.empty()) out["kind"] = issue.kind;
  if (!issue.key.empty()) out["key"] = issue.key;
  if (issue.where) {
    out["line"] = issue.where->line;
    out["column"] = issue.where->column;
  }
  if (!issue.suggestion.empty()) out["suggestion"] = issue.suggestion;
  return out;
}

int RunCheck(const LevelsRequest& request, std::ostream& out) {
  std::vector<LevelReport> reports;
  for (const fs::path& file : Expand(request.files, reports))
    reports.push_back(content::CheckLevelFile(file));
  int status = 0;
  for (const LevelReport& report : reports) {
    if (report.status == LevelReport::Status::kUnreadable) status = 2;
    if (report.status == LevelReport::Status::kProblems) status = std::max(status, 1);
  }
  if (request.json) {
    nlohmann::json files = nlohmann::json::array();
    for (const LevelReport& report : reports) {
      nlohmann::json issues = nlohmann::json::array();
      for (const LevelIssue& issue : report.issues) issues.push_back(IssueJson(issue));
      files.push_back(
          {{"file", report.file.string()}, {"status", StatusName(report.status)}, {"issues", issues}});
    }
    const char* overall = status == 0 ? "clean" : status == 1 ? "problems" : "unreadable";
    out << nlohmann::json{{"status", overall}, {"files", files}}.dump(2) << "\n";
    return status;
  }
  for (const LevelReport& report : reports) {
    std::size_t errors = 0;
    for (const LevelIssue& issue : report.issues) {
      if (issue.severity == LevelIssue::Severity::kError) ++errors;
      out << issue.ToString(report.file.string()) << "\n";
    }
    out << report.file.string() << ": " << StatusName(report.status);
    if (!report.issues.empty()) {
      out << " (" << errors << (errors == 1 ? " error, " : " errors, ") << report.issues.size() - errors
          << (report.issues.size() - errors == 1 ? " warning)" : " warnings)");
    }
    out << "\n";
  }
  if (reports.empty()) out << "no level files\n";
  return status;
}

int RunRenumber(const LevelsRequest& request, std::ostream& out, std::ostream& err) {
  Result<std::vector<content::LevelRename>> renamed = content::RenameLevels(request.dir);
  if (!renamed) {
    err << renamed.GetError().message << "\n";
    return 1;
  }
  for (const auto& [from, to] : renamed.Value()) out << from << " -> " << to << "\n";
  out << content::kLevelsRenamedMessage << "\n";
  return 0;
}

}  // namespace

CLI::App& AddLevelsCommand(CLI::App& app, LevelsRequest& request) {
  CLI::App& levels = *app.add_subcommand("levels", "Tools for level files")->require_subcommand(1);
  CLI::App& check = *levels.add_subcommand(
      "check",
      "Report every error of level files with file, entry, key, line and column, and the warnings a designer "
      "needs: EnemyCounter against the deaths that can happen, references to missing ids or the wrong kind, "
      "duplicate ids, objects outside the play area, overlapping solids. Exit status 0 clean, 1 problems, 2 "
      "unreadable.");
  check.add_option("files", request.files, "Level files or folders of them (default: assets/levels)");
  check.add_flag("--json", request.json, "Print the report as one JSON object");
  CLI::App& renumber = *levels.add_subcommand(
      "renumber",
      "Rename the level files of a folder, in their order (names sorted with numbers compared as numbers), "
      "to Level_0.json, Level_1.json, ... Refuses, changing nothing, when a new name is taken by something "
      "that is not a level file.");
  renumber.add_option("dir", request.dir, "The folder of level files")->required();
  return levels;
}

int RunLevels(const CLI::App& levels, const LevelsRequest& request, std::ostream& out, std::ostream& err) {
  if (levels.get_subcommand("renumber")->parsed()) return RunRenumber(request, out, err);
  return RunCheck(request, out);
}

}  // namespace lancer::cli
