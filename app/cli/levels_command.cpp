#include "levels_command.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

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

// A file to check; one found in a folder also has its place in the folder's order.
struct Named {
  fs::path file;
  std::optional<int> place;
};

// The files named on the command line, a folder standing for its level files in their order.
std::vector<Named> Expand(const std::vector<std::string>& args, std::vector<LevelReport>& failed) {
  std::vector<Named> files;
  const std::vector<std::string> named = args.empty() ? std::vector<std::string>{"assets/levels"} : args;
  for (const std::string& arg : named) {
    std::error_code error;
    if (!fs::is_directory(arg, error)) {
      files.push_back({arg, std::nullopt});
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
    for (std::size_t i = 0; i < listed.Value().size(); ++i) {
      files.push_back({fs::path(arg) / listed.Value()[i], static_cast<int>(i)});
    }
  }
  return files;
}

// The game finds level i only by the name Level_<i>.json.
void CheckName(const Named& named, LevelReport& report) {
  if (!named.place) return;
  const fs::path expected = content::LevelFilePath("", *named.place);
  if (named.file.filename() == expected) return;
  report.issues.push_back({LevelIssue::Severity::kWarning,
                           {},
                           {},
                           {},
                           {},
                           {},
                           "level " + std::to_string(*named.place) + " of its folder, but not named " +
                               expected.string() + ", so the game does not find it (lancer levels renumber " +
                               named.file.parent_path().string() + " renames the folder's levels in order)",
                           {}});
  if (report.status == LevelReport::Status::kClean) report.status = LevelReport::Status::kProblems;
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
  for (const Named& named : Expand(request.files, reports)) {
    reports.push_back(content::CheckLevelFile(named.file));
    CheckName(named, reports.back());
  }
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

std::string FormatValue(const content::KeyRow& row, const content::Value& value) {
  return std::visit(
      [&row](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          return row.type == content::ValueType::kEnum
                     ? std::string(row.names.at(static_cast<std::size_t>(v)))
                     : std::to_string(v);
        } else if constexpr (std::is_same_v<T, float>) {
          return fmt::format("{}", v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v.empty() ? "none" : v;
        } else if constexpr (std::is_same_v<T, glm::vec2>) {
          return fmt::format("[{}, {}]", v.x, v.y);
        } else {
          return fmt::format("[{}, {}, {}]", v.x, v.y, v.z);
        }
      },
      value);
}

std::string Allowed(const content::KeyRow& row) {
  std::string out;
  auto join = [&out](std::string_view part) { out += (out.empty() ? "" : ", ") + std::string(part); };
  if (row.min && row.max) {
    join(fmt::format("{} to {}", *row.min, *row.max));
  } else if (row.min) {
    join(fmt::format("at least {}", *row.min));
  } else if (row.max) {
    join(fmt::format("at most {}", *row.max));
  }
  if (row.type == content::ValueType::kRange) join("min <= max");
  for (std::string_view name : row.names) join(name);
  if (!row.refKinds.empty()) {
    std::string kinds;
    for (std::string_view kind : row.refKinds) kinds += (kinds.empty() ? "" : " or ") + std::string(kind);
    join("id of a " + kinds);
  }
  if (row.required) join("required");
  if (!row.flag.empty()) join("used when " + std::string(row.flag));
  return out;
}

}  // namespace

std::string KindsMarkdown() {
  std::string out;
  for (const content::KindRow& kind : content::Kinds()) {
    out += fmt::format("### `{}` ({})\n\n", kind.kind, kind.component);
    out += fmt::format("z {}, size [{}, {}, {}]", kind.defaultZ, kind.defaultSize.x, kind.defaultSize.y,
                       kind.defaultSize.z);
    if (kind.solid) out += "; solid";
    if (kind.single) out += "; at most one per level";
    if (kind.counting == content::Counting::kAlways) out += "; counts towards `EnemyCounter`";
    if (kind.counting == content::Counting::kWhenDuelled)
      out += "; counts towards `EnemyCounter` when a duel trigger names it";
    out += ".\n\n";
    if (kind.keys.empty()) {
      out += "No keys of its own.\n\n";
      continue;
    }
    out += "| Key | Type | Default | Allowed | Meaning |\n|---|---|---|---|---|\n";
    for (const content::KeyRow& row : kind.keys) {
      out += fmt::format("| `{}` | {} | {} | {} | {} |\n", row.key, content::ValueTypeName(row.type),
                         FormatValue(row, row.fallback), Allowed(row), row.meaning);
    }
    out += "\n";
  }
  return out;
}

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
  levels.add_subcommand("kinds",
                        "Print every kind a level file may place, with its keys, as Markdown tables");
  return levels;
}

int RunLevels(const CLI::App& levels, const LevelsRequest& request, std::ostream& out, std::ostream& err) {
  if (levels.get_subcommand("renumber")->parsed()) return RunRenumber(request, out, err);
  if (levels.get_subcommand("kinds")->parsed()) {
    out << KindsMarkdown();
    return 0;
  }
  return RunCheck(request, out);
}

}  // namespace lancer::cli
