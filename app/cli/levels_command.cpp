/*
 * Carries out the `levels` subcommands: checking and renumbering level files, listing the kinds,
 * solving, generating and verifying levels, and charting their difficulty. AddLevelsCommand binds
 * the options to one LevelsRequest, and RunLevels then picks the function of the subcommand that
 * was parsed. Solving, generating, verifying and charting share a levels folder and a solutions
 * folder: solve and generate put a solution and a report there, verify replays the solutions, and
 * chart reads the reports. Levels are addressed by index through their file names, so an unbroken
 * run from Level_0.json matters throughout.
 */
#include "levels_command.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "seed_option.h"
#include "whole_number.h"

#include "content/font/ui_font.h"
#include "content/game_scenes.h"
#include "content/levels/level_check.h"
#include "content/levels/level_renamer.h"
#include "platform/log/log.h"
#include "tools/difficulty_chart.h"
#include "tools/level_generator.h"
#include "tools/level_solver.h"
#include "tools/level_verifier.h"
#include "tools/solution_file.h"

namespace lancer::cli {
namespace {

namespace fs = std::filesystem;
using content::LevelIssue;
using content::LevelReport;

// These words appear in both the text and the JSON of the check.
const char* StatusName(LevelReport::Status status) {
  switch (status) {
    case LevelReport::Status::kClean:
      return "clean";
    case LevelReport::Status::kProblems:
      return "problems";
    case LevelReport::Status::kUnreadable:
      return "unreadable";
  }
  // The switch has no default, so a compiler can warn about a status added later without a name;
  // this return serves a value outside the enumeration.
  return "unreadable";
}

// A file to check; one found in a folder also has its place in the folder's order.
struct Named {
  fs::path file;
  std::optional<int> place;
};

// The files named on the command line, a folder standing for its level files in their order.
std::vector<Named> Expand(const std::vector<std::string>& args, std::vector<LevelReport>& failed) {
  // Folders that cannot be listed become finished reports in `failed` instead of files, so one bad
  // argument does not keep the others from being checked.
  std::vector<Named> files;
  const std::vector<std::string> named = args.empty() ? std::vector<std::string>{"assets/levels"} : args;
  for (const std::string& arg : named) {
    std::error_code error;
    // The error code overload does not throw. A path that does not exist is no directory either
    // and passes on as a file, to be reported by the check of that file.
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
      // The place is the position in the listing, not the number in the name: in a folder of
      // Level_0.json and Level_2.json the second file has place 1.
      files.push_back({fs::path(arg) / listed.Value()[i], static_cast<int>(i)});
    }
  }
  return files;
}

// The game finds level i only by the name Level_<i>.json.
void CheckName(const Named& named, LevelReport& report) {
  // A file named directly on the command line has no place, so its name is not judged. For one
  // from a folder, Level_2.json at place 1 is compared with Level_1.json and gets a warning.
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
  // Only a clean report is lowered to problems; an unreadable one must keep its status, which
  // decides exit status 2.
  if (report.status == LevelReport::Status::kClean) report.status = LevelReport::Status::kProblems;
}

nlohmann::json IssueJson(const LevelIssue& issue) {
  nlohmann::json out{{"severity", issue.severity == LevelIssue::Severity::kError ? "error" : "warning"},
                     {"message", issue.message}};
  // Fields without a value are left out instead of written as null or empty, so a reader of the
  // JSON has to test for each of them. Only severity and message are there for every issue.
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
  // Expand runs once, before the first pass, and adds the folders it could not list to `reports`.
  // Those reports therefore come before the reports of files. The loop walks the returned list, so
  // growing `reports` inside it is harmless.
  for (const Named& named : Expand(request.files, reports)) {
    reports.push_back(content::CheckLevelFile(named.file));
    CheckName(named, reports.back());
  }
  // The worst file decides, whatever the order: problems, unreadable, problems gives 1, then 2,
  // then max(2, 1) = 2.
  int status = 0;
  for (const LevelReport& report : reports) {
    if (report.status == LevelReport::Status::kUnreadable) status = 2;
    if (report.status == LevelReport::Status::kProblems) status = std::max(status, 1);
  }
  // The JSON lists clean files too, with an empty issues array, while the text below passes over
  // them.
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
  // A line per file with findings and one summary: 199 "clean" lines would hide the one that is not.
  std::size_t clean = 0, errors = 0, warnings = 0, unreadable = 0;
  for (const LevelReport& report : reports) {
    if (report.status == LevelReport::Status::kClean) {
      ++clean;
      continue;
    }
    if (report.status == LevelReport::Status::kUnreadable) ++unreadable;
    std::size_t fileErrors = 0;
    for (const LevelIssue& issue : report.issues) {
      if (issue.severity == LevelIssue::Severity::kError) ++fileErrors;
      out << issue.ToString(report.file.string()) << "\n";
    }
    errors += fileErrors;
    // Whatever is not an error counts as a warning: 5 issues with 2 errors add 3 warnings. The
    // errors of unreadable files are in these totals as well.
    warnings += report.issues.size() - fileErrors;
    out << report.file.string() << ": " << StatusName(report.status);
    if (!report.issues.empty()) {
      out << " (" << fileErrors << (fileErrors == 1 ? " error, " : " errors, ")
          << report.issues.size() - fileErrors
          << (report.issues.size() - fileErrors == 1 ? " warning)" : " warnings)");
    }
    out << "\n";
  }
  // An empty folder gives no reports and leaves the status at 0.
  if (reports.empty()) {
    out << "no level files\n";
  } else {
    out << fmt::format("levels check: {} {}, {} clean; {} {}, {} {}{}\n", reports.size(),
                       reports.size() == 1 ? "file" : "files", clean, errors,
                       errors == 1 ? "error" : "errors", warnings, warnings == 1 ? "warning" : "warnings",
                       unreadable ? fmt::format(", {} unreadable", unreadable) : "");
  }
  return status;
}

int RunRenumber(const LevelsRequest& request, std::ostream& out, std::ostream& err) {
  // RenameLevels sets this when it finished an earlier renumbering, so the list printed below can
  // then hold renames that an earlier call began.
  bool resumed = false;
  Result<std::vector<content::LevelRename>> renamed = content::RenameLevels(request.dir, &resumed);
  if (!renamed) {
    err << renamed.GetError().message << "\n";
    return 1;
  }
  if (resumed) out << "completed the renumbering that was interrupted:\n";
  for (const auto& [from, to] : renamed.Value()) out << from << " -> " << to << "\n";
  out << content::kLevelsRenamedMessage << "\n";
  return 0;
}

// The type held by the value chooses the format, and the row is needed only for enums, which are
// stored as an index into row.names. The index must lie inside that list, as at() throws
// otherwise.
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
          // fmt prints the shortest digits that read back as the same float, so 0.1f appears as
          // 0.1 and not as 0.10000000149.
          return fmt::format("{}", v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v.empty() ? "none" : v;
        } else if constexpr (std::is_same_v<T, glm::vec2>) {
          return fmt::format("[{}, {}]", v.x, v.y);
        } else {
          // The last branch takes every remaining alternative and needs x, y and z; a new
          // alternative of content::Value without them fails to compile here.
          return fmt::format("[{}, {}, {}]", v.x, v.y, v.z);
        }
      },
      value);
}

// Collects the conditions of a key into one table cell, joined by commas. A required key with min
// 0 and max 5 gives "0 to 5, required"; with the min alone it gives "at least 0, required". A key
// without conditions gives an empty cell.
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
    // Kinds are joined by "or" on their own before they enter the list, because the commas there
    // separate conditions that hold together.
    for (std::string_view kind : row.refKinds) kinds += (kinds.empty() ? "" : " or ") + std::string(kind);
    join("id of a " + kinds);
  }
  if (row.required) join("required");
  if (!row.flag.empty()) join("used when " + std::string(row.flag));
  return out;
}

// The game's own log lines are not the tool's output; thousands of games would bury it.
class QuietLog {
 public:
  // The level found here is put back by the destructor, so the log is silent exactly as long as
  // the object lives and early returns restore it too.
  QuietLog() : level_(log::Logger().level()) { log::Logger().set_level(spdlog::level::off); }
  ~QuietLog() { log::Logger().set_level(level_); }
  // A copy would restore the level a second time, possibly while the original still wants silence.
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  spdlog::level::level_enum level_;
};

fs::path LevelsFolder(const LevelsRequest& request) {
  return request.levelsDir.empty() ? content::DefaultLevelsFolder() : fs::path(request.levelsDir);
}
fs::path SolutionsFolder(const LevelsRequest& request) {
  // Without a folder of its own the solutions follow the levels: `--levels x` alone reads and
  // writes x/solutions.
  return request.solutionsDir.empty() ? LevelsFolder(request) / "solutions" : fs::path(request.solutionsDir);
}

// Level_0.json, Level_1.json, ... as far as they go without a gap.
int CountLevels(const fs::path& folder) {
  // With levels 0, 1 and 3 present the count is 2, and level 3 is out of reach for the commands
  // that rely on it.
  int count = 0;
  std::error_code error;
  while (fs::is_regular_file(folder / ("Level_" + std::to_string(count) + ".json"), error)) ++count;
  return count;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A solved level timed from the app's start, replayed once to a win and written with its report.
bool StoreSolution(const fs::path& levels, const fs::path& solutions, int level,
                   const tools::Solution& solution, std::ostream& out, std::ostream& err, const char* command,
                   const std::optional<std::string>& family = std::nullopt) {
  // Writing comes last: the shots are first given their times from the app's start, then replayed
  // once from that same JSON, and only a win reaches the files. A failed step reports to `err`
  // under the caller's command name and leaves existing files as they were.
  const std::optional<tools::SolutionScenario> timed = tools::TimeSolution(level, solution.shots, levels);
  if (!timed) {
    err << command << ": the shots found cannot be played from the app's start\n";
    return false;
  }
  const tools::ReplayResult replay = tools::ReplaySolution(tools::SolutionJson(*timed).dump(), levels);
  if (!replay.won) {
    err << command << ": the solution found does not win when replayed from the app's start"
        << (replay.problem.empty() ? "" : ": " + replay.problem) << "\n";
    return false;
  }
  tools::SolveReport report;
  report.level = level;
  report.family = family;
  for (std::size_t i = 0; i < solution.shots.size(); ++i) {
    // The solution must hold a sweep for every shot. Windows may be fewer, and a shot without one
    // is recorded with a window of 0.
    const tools::ShotSweep& sweep = solution.sweeps[i];
    const double angle = solution.shots[i].angle;
    report.shots.push_back({angle, sweep.Progressing(), static_cast<int>(sweep.angles.size()),
                            sweep.startAngle, i < solution.windows.size() ? solution.windows[i] : 0.0,
                            tools::SteerSeconds(sweep.startAngle, angle)});
  }
  const fs::path file = tools::SolutionPath(solutions, level);
  const fs::path reportFile = tools::ReportPath(solutions, level);
  std::error_code error;
  // Its error is not looked at here, since a folder that could not be made shows when the streams
  // below fail to flush.
  fs::create_directories(reportFile.parent_path(), error);
  std::ofstream written(file);
  written << tools::SolutionJson(*timed).dump(2) << "\n";
  std::ofstream reportWritten(reportFile);
  reportWritten << tools::ReportJson(report).dump(2) << "\n";
  // Stream output is buffered, so a full disk or an unopened file may show only at the flush. Both
  // streams are flushed before success is reported.
  if (!written.flush() || !reportWritten.flush()) {
    err << command << ": cannot write " << file.string() << "\n";
    return false;
  }
  out << "  wrote " << file.string() << "\n";
  return true;
}

// Runs for unsolved levels too, so the shots found so far can be read. Shots are numbered from 1
// here, though the vectors start at 0; a missing window prints as 0.0, as in the stored report.
void PrintShots(const tools::Solution& solution, std::ostream& out) {
  for (std::size_t i = 0; i < solution.shots.size(); ++i) {
    const tools::ShotSweep& sweep = solution.sweeps[i];
    out << fmt::format(
        "  shot {}: angle {:.1f} from {:.1f} ({:.1f} s of steering), a window of {:.1f}°; {} of {} swept "
        "angles make progress ({:.1f}%)\n",
        i + 1, solution.shots[i].angle, sweep.startAngle,
        tools::SteerSeconds(sweep.startAngle, solution.shots[i].angle),
        i < solution.windows.size() ? solution.windows[i] : 0.0, sweep.Progressing(), sweep.angles.size(),
        100 * sweep.ProgressShare());
  }
}

int RunSolve(const LevelsRequest& request, std::ostream& out, std::ostream& err) {
  const fs::path levels = LevelsFolder(request);
  const fs::path level = levels / ("Level_" + std::to_string(request.level) + ".json");
  std::error_code error;
  if (!fs::is_regular_file(level, error)) {
    err << "levels solve: no level file " << level.string() << "\n";
    return 1;
  }
  // The clock starts before the solver is built, so the time printed includes its setup.
  const auto start = std::chrono::steady_clock::now();
  QuietLog quiet;
  tools::SolveOptions options;
  // Guards requests that did not pass through the parser, whose range check already keeps --shots
  // between 1 and 6.
  options.maxShots = std::max(request.maxShots, 1);
  tools::LevelSolver solver(levels, request.level, options);
  // Progress lines are flushed one by one because a search can take long and a piped output would
  // otherwise stay empty until the end.
  const tools::Solution solution =
      solver.Solve([&](const std::string& line) { out << "  " << line << "\n"
                                                      << std::flush; });
  out << fmt::format(
      "Level {}: {} after {} games ({} frames) in {:.1f} s\n", request.level,
      solution.solved ? "solved in " + std::to_string(solution.shots.size()) + " shot(s)" : "not solved",
      solution.games, solution.frames, Seconds(start));
  PrintShots(solution, out);
  // An unsolved level stores nothing, so an earlier solution of it stays in place.
  if (!solution.solved) return 1;
  return StoreSolution(levels, SolutionsFolder(request), request.level, solution, out, err, "levels solve")
             ? 0
             : 1;
}

// The game plays level N only when Level_0 .. Level_N all exist: a scratch folder of stand-ins (links
// to the first level) up to the candidate gives the solver that without the other levels being made.
class ScratchFolder {
 public:
  ScratchFolder(const fs::path& levels) : path_(levels / (".generate-" + std::to_string(getpid()))) {
    std::error_code error;
    fs::remove_all(path_, error);
    fs::create_directories(path_, error);
    // A relative link target is resolved from the folder of the link, not from the working
    // directory, so the path has to be absolute.
    first_ = fs::absolute(levels / "Level_0.json", error);
  }
  ~ScratchFolder() {
    // The error codes keep the destructor from throwing; remove_all deletes the links themselves
    // and not the level they point to.
    std::error_code error;
    fs::remove_all(path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Holds `text` as level `index`, stand-ins below it.
  bool Hold(int index, const std::string& text) {
    std::error_code error;
    for (int i = 0; i < index; ++i) {
      const fs::path standIn = path_ / ("Level_" + std::to_string(i) + ".json");
      if (!fs::exists(standIn, error)) fs::create_symlink(first_, standIn, error);
    }
    std::ofstream file(path_ / ("Level_" + std::to_string(index) + ".json"));
    file << text;
    // Flushing here tells the caller about a failed write, and puts the text on disk before the
    // check and the solver open the file.
    return static_cast<bool>(file.flush());
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
  fs::path first_;
};

// Every level file of `folder` but `skip`, read as JSON (unreadable ones left out).
std::vector<nlohmann::json> OtherLevels(const fs::path& folder, int skip) {
  std::vector<nlohmann::json> out;
  std::error_code error;
  // The iterator does not enter subfolders, so the candidates in the scratch folder, which lies
  // inside the levels folder, are not compared with themselves. If the folder cannot be opened the
  // loop does not run.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(error) || name.rfind("Level_", 0) != 0 || entry.path().extension() != ".json")
      continue;
    // The level about to be replaced may be made again with the same layout.
    if (name == "Level_" + std::to_string(skip) + ".json") continue;
    std::ifstream file(entry.path());
    // With exceptions off, bad JSON yields a discarded value instead of a throw.
    nlohmann::json level = nlohmann::json::parse(file, nullptr, false);
    if (!level.is_discarded()) out.push_back(std::move(level));
  }
  return out;
}

// The hardness of a solution's shots (as SolveReport::Hardness).
double Hardness(const tools::Solution& solution) {
  // Adds up over the shots, so a second shot counts on top of the first. A shot without a measured
  // window enters with 0, as it does in the report.
  double sum = 0;
  for (std::size_t i = 0; i < solution.shots.size() && i < solution.sweeps.size(); ++i) {
    const double window = i < solution.windows.size() ? solution.windows[i] : 0.0;
    sum += tools::ShotHardness(window,
                               tools::SteerSeconds(solution.sweeps[i].startAngle, solution.shots[i].angle));
  }
  return sum;
}

// What became of the candidates of one index, for the line that reports it.
struct CandidateTally {
  // The generator's loop adds to these as it drops candidates, in the order of its tests, so each
  // dropped one is counted under the first test it failed.
  int unfit = 0;     // incomplete, unsupported, a copy, or not clean
  int unsolved = 0;  // no win in two shots
  int easy = 0;      // under the hardness band
  int hard = 0;      // over it, or a window under a degree
  std::string Line() const {
    return fmt::format("{} unfit, {} unsolved, {} too easy, {} too hard", unfit, unsolved, easy, hard);
  }
};

// The window of every shot, at least a degree: narrower is luck, not skill.
constexpr double kNarrowestWindow = 1.0;
// The whole-degree hardness may miss the fine one by this much either way (a window one degree off).
constexpr double kCoarseSlack = 1.5;

int RunGenerate(const LevelsRequest& request, std::ostream& out, std::ostream& err) {
  const fs::path levels = LevelsFolder(request);
  const fs::path solutions = SolutionsFolder(request);
  std::error_code error;
  if (!fs::is_regular_file(levels / "Level_0.json", error)) {
    err << "levels generate: " << levels.string() << " has no Level_0.json\n";
    return 1;
  }
  QuietLog quiet;
  ScratchFolder scratch(levels);
  std::vector<int> missed;
  for (int index = request.from; index < request.from + request.count; ++index) {
    const auto start = std::chrono::steady_clock::now();
    // Read afresh for every index, so a level written a moment ago by this same command is already
    // among those the next one must differ from.
    const std::vector<nlohmann::json> others = OtherLevels(levels, index);
    const tools::HardnessBand band = tools::HardnessBandAt(index);
    CandidateTally tally;
    bool kept = false;
    for (int attempt = 0; attempt < request.attempts && !kept; ++attempt) {
      // Every attempt has its own seed, and the same request walks through the same seeds: with
      // seed 7 the attempts use 7, 1000010, 2000013 and so on. The product is formed in 64 bits,
      // where overflow wraps.
      const tools::GeneratedLevel made =
          tools::GenerateLevel(index, request.seed + static_cast<std::uint64_t>(attempt) * 1000003u);
      // Going through text turns the generated level into the plain JSON type that OtherLevels
      // also returns, so SameLayout compares two values of one kind. The file is later written
      // from made.level itself.
      const nlohmann::json plain = nlohmann::json::parse(made.level.dump());
      // Counted as unfit in advance and taken back once all the cheap tests are passed, so each
      // `continue` between here and there needs no count of its own.
      ++tally.unfit;
      if (!made.complete || plain["EnemyCounter"].get<int>() == 0 ||
          !tools::UnsupportedEnemies(plain).empty())
        continue;
      // The comparison with the other levels needs no file, so it comes before the candidate is
      // written and checked.
      if (std::any_of(others.begin(), others.end(),
                      [&](const nlohmann::json& other) { return tools::SameLayout(plain, other); }))
        continue;
      const std::string text = tools::LevelText(made.level);
      // From here on the candidate is a real file: the checker reads it by path, and the solver
      // finds it by index in the scratch folder.
      if (!scratch.Hold(index, text)) continue;
      const fs::path candidate = scratch.Path() / ("Level_" + std::to_string(index) + ".json");
      if (content::CheckLevelFile(candidate).status != LevelReport::Status::kClean) continue;
      --tally.unfit;
      tools::SolveOptions coarse;
      // Whole degrees first: a candidate costs half the games of the fine sweep, and most are thrown away.
      coarse.step = 1.0;
      // Two shots is the most a generated level may take; the fine search below keeps the same
      // limit.
      coarse.maxShots = 2;
      coarse.beam = 1;
      const tools::Solution rough = tools::LevelSolver(scratch.Path(), index, coarse).Solve();
      if (!rough.solved) {
        ++tally.unsolved;
        continue;
      }
      const double roughHardness = Hardness(rough);
      // A coarse result near the edge still goes on to the fine search. For a band of 4 to 6,
      // anything from 2.5 to 7.5 passes here, and the exact limits are applied afterwards.
      if (roughHardness < band.lower - kCoarseSlack) {
        ++tally.easy;
        continue;
      }
      if (roughHardness > band.upper + kCoarseSlack) {
        ++tally.hard;
        continue;
      }
      // The kept level is measured as `levels solve` measures it: every half degree.
      tools::SolveOptions fine;
      fine.maxShots = 2;
      // The step is left at its default, and the search starts over instead of refining the coarse
      // one, so a level solved in whole degrees may still be counted as unsolved here.
      const tools::Solution solution = tools::LevelSolver(scratch.Path(), index, fine).Solve();
      if (!solution.solved) {
        ++tally.unsolved;
        continue;
      }
      const double hardness = Hardness(solution);
      const bool narrow = std::any_of(solution.windows.begin(), solution.windows.end(),
                                      [](double w) { return w < kNarrowestWindow; });
      // Without slack now: this hardness is the one printed with the kept level.
      if (hardness < band.lower) {
        ++tally.easy;
        continue;
      }
      // A narrow window rejects the level even when its total hardness lies in the band, because a
      // wide first shot could hide a very tight second one in the sum.
      if (hardness > band.upper || narrow) {
        ++tally.hard;
        continue;
      }
      // Swallows the "wrote" line, which would name a file in the scratch folder that is gone when
      // the command ends. Errors still reach `err`.
      std::ostringstream quietOut;
      // The replay uses the scratch folder, since the real one does not hold this level yet. Only
      // a candidate whose solution has won there is copied out below.
      if (!StoreSolution(scratch.Path(), scratch.Path() / "solutions", index, solution, quietOut, err,
                         "levels generate", std::string(tools::FamilyName(made.family))))
        continue;
      // The text is the one that was checked and solved, so the level in the folder is byte for
      // byte the one its solution was found for.
      std::ofstream file(levels / ("Level_" + std::to_string(index) + ".json"));
      file << text;
      fs::create_directories(tools::ReportPath(solutions, index).parent_path(), error);
      fs::copy_file(tools::SolutionPath(scratch.Path() / "solutions", index),
                    tools::SolutionPath(solutions, index), fs::copy_options::overwrite_existing, error);
      fs::copy_file(tools::ReportPath(scratch.Path() / "solutions", index),
                    tools::ReportPath(solutions, index), fs::copy_options::overwrite_existing, error);
      if (!file.flush() || error) {
        err << "levels generate: cannot write level " << index << "\n";
        break;
      }
      out << fmt::format(
                 "Level {}: {} after {} candidate(s) ({}), {} shot(s), hardness {:.2f} in [{:.2f}, {:.2f}] "
                 "({:.0f} s)\n",
                 index, tools::FamilyName(made.family), attempt + 1, tally.Line(), solution.shots.size(),
                 hardness, band.lower, band.upper, Seconds(start))
          << std::flush;
      kept = true;
    }
    // A missed index does not end the command; the following ones are still tried, and the levels
    // already written stay.
    if (!kept) {
      missed.push_back(index);
      out << "Level " << index << ": no candidate kept after " << request.attempts << " (" << tally.Line()
          << ")\n"
          << std::flush;
    }
  }
  return missed.empty() ? 0 : 1;
}

void DrawBar(std::ostream& err, int done, int total) {
  constexpr int kWidth = 30;
  // Integer division rounds down, so 50 of 200 fills 50 * 30 / 200 = 7 places and the bar is full
  // only at the end. A total of 0 shows as full and avoids the division.
  const int filled = total > 0 ? done * kWidth / total : kWidth;
  // The carriage return goes back to the start of the line, so each call draws over the last; the
  // caller ends the line once all is done.
  err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
      << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << done << "/" << total
      << " levels" << std::flush;
}

// The cores this process may run on: under taskset or a container's CPU set that is fewer than the
// machine has, and one process per machine core would only queue.
int UsableCores() {
  cpu_set_t set;
  // The call fails where the machine has more CPUs than the fixed-size set can hold. The fallback
  // may return 0 when the number is unknown, hence the floor of 1.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int RunVerify(const LevelsRequest& request, std::ostream& out, std::ostream& err) {
  const fs::path levelsFolder = LevelsFolder(request);
  // A copy, as the request is constant and an empty list is filled here with every index of the
  // folder.
  std::vector<int> levels = request.levels;
  if (levels.empty()) {
    for (int level = 0, count = CountLevels(levelsFolder); level < count; ++level) levels.push_back(level);
  }
  if (levels.empty()) {
    err << "levels verify: no level files in " << levelsFolder.string() << "\n";
    return 1;
  }
  // A level that is not there cannot have stopped winning.
  const int count = CountLevels(levelsFolder);
  // All indices are tested before any process starts, so a mistyped one costs no run. The count
  // stops at the first gap, which means that a level file beyond a gap is refused as well.
  for (const int level : levels) {
    if (level < 0 || level >= count) {
      err << fmt::format("levels verify: there is no level {} in {} (its levels are 0 to {})\n", level,
                         levelsFolder.string(), count - 1);
      return 2;
    }
  }
  const int cores = UsableCores();
  // Both a missing --jobs and --jobs 0 take the number of usable cores.
  const int jobs = request.jobs > 0 ? request.jobs : cores;
  // Only a terminal gets the bar; in a log file the carriage returns would pile up as one long
  // line.
  const bool bar = isatty(STDERR_FILENO) == 1;
  const auto start = std::chrono::steady_clock::now();
  const int total = static_cast<int>(levels.size());
  if (bar) DrawBar(err, 0, total);
  const std::vector<tools::LevelVerdict> verdicts = tools::VerifyLevels(
      levels, levelsFolder, SolutionsFolder(request), jobs, [&](const tools::LevelVerdict&, int done) {
        if (bar) DrawBar(err, done, total);
      });
  if (bar) err << "\n";
  // Failures are listed after the bar has ended, from the collected verdicts, so the two do not
  // mix on a terminal.
  int failed = 0;
  for (const tools::LevelVerdict& verdict : verdicts) {
    if (verdict.won) continue;
    ++failed;
    out << "Level " << verdict.level << " no longer wins: " << verdict.problem << "\n";
  }
  out << fmt::format("levels verify: {} of {} levels win ({} processes, {:.1f} s)\n", total - failed, total,
                     jobs, Seconds(start));
  return failed == 0 ? 0 : 1;
}

// The solver's report of every level of the folder, in order; nullopt where a level has none.
std::vector<std::optional<tools::SolveReport>> ReadReports(const fs::path& levels,
                                                           const fs::path& solutions) {
  // One entry per level, so the position in the vector is the level index; a missing or unreadable
  // report must keep its place as nullopt or the later ones would shift.
  std::vector<std::optional<tools::SolveReport>> reports;
  for (int level = 0, count = CountLevels(levels); level < count; ++level) {
    std::ifstream file(tools::ReportPath(solutions, level));
    // A file that could not be opened parses to a discarded value without throwing, so it ends up
    // as nullopt below.
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    reports.push_back(file && !json.is_discarded() ? tools::ReadReport(json) : std::nullopt);
  }
  return reports;
}

int RunChart(const LevelsRequest& request, std::ostream& out, std::ostream& err) {
  const fs::path levels = LevelsFolder(request);
  const std::vector<std::optional<tools::SolveReport>> reports =
      ReadReports(levels, SolutionsFolder(request));
  // Empty means there are no levels. Levels without reports still give entries, and the chart is
  // drawn with them missing.
  if (reports.empty()) {
    err << "levels chart: no level files in " << levels.string() << "\n";
    return 1;
  }
  Result<content::UiFont> font = content::UiFont::Load(content::kDefaultUiFontPath, 18);
  // A missing font costs only the labels: the message goes to `err`, the chart gets a null font
  // and the exit status is unaffected.
  if (!font) err << "levels chart: drawn without labels: " << font.GetError().message << "\n";
  const tools::ChartImage image = tools::DrawDifficultyChart(reports, font ? &font.Value() : nullptr);
  const Status written = tools::WriteChartPng(request.out, image);
  if (!written) {
    err << "levels chart: " << written.GetError().message << "\n";
    return 1;
  }
  int missing = 0;
  for (const auto& report : reports) missing += report ? 0 : 1;
  out << fmt::format("levels chart: wrote {} ({} levels, {} without a report)\n", request.out, reports.size(),
                     missing);
  const tools::CurveFigures figures = tools::MeasureCurve(reports);
  std::string blocks;
  // Names each mean by its range of levels. With 120 levels the blocks read 0-49, 50-99 and
  // 100-119, the last one cut off by min.
  for (std::size_t i = 0; i < figures.blockMeans.size(); ++i)
    blocks += fmt::format("{}{}-{}: {:.2f}", i ? ", " : "", i * 50, std::min(reports.size(), i * 50 + 50) - 1,
                          figures.blockMeans[i]);
  out << fmt::format(
      "  hardness: median of 100 and on {:.2f}; hardest of 0-29: level {} ({:.2f}); mean by fifty: {}\n"
      "  longest steering per level, median: first ten {:.2f} s, all {:.2f} s\n",
      figures.lateMedian, figures.hardestEarly, figures.hardestEarlyHardness, blocks,
      figures.steerMedianFirstTen, figures.steerMedianAll);
  return 0;
}

}  // namespace

// Built wholly from the table content::Kinds(), so a new kind or key appears here without a change
// to this function.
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
    // A kind without keys gets a sentence in place of a table that would have only its header.
    if (kind.keys.empty()) {
      out += "No keys of its own.\n\n";
      continue;
    }
    out += "| Key | Type | Default | Allowed | Meaning |\n|---|---|---|---|---|\n";
    for (const content::KeyRow& row : kind.keys) {
      // The default is formatted through the same row, so an enum shows its name and not its
      // index.
      out += fmt::format("| `{}` | {} | {} | {} | {} |\n", row.key, content::ValueTypeName(row.type),
                         FormatValue(row, row.fallback), Allowed(row), row.meaning);
    }
    out += "\n";
  }
  return out;
}

// The options write into `request` by reference while the command line is parsed, so it must
// outlive that; options not given leave the fields at their initial values. The returned command
// is what RunLevels expects.
CLI::App& AddLevelsCommand(CLI::App& app, LevelsRequest& request) {
  // Exactly one subcommand is demanded, so a bare `levels` is a usage error and RunLevels can
  // count on one having been parsed.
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
  CLI::App& solve = *levels.add_subcommand(
      "solve",
      "Search the winning swings of a level in the real game headless, as a finger plays them (aim angles "
      "0.5 degrees apart, shot after shot), report per shot its window of winning angles, its seconds of "
      "steering and the share of angles that kill, and write the solution as a lancer sim scenario to the "
      "solutions folder, with the report beside it. Exit status 0 written, 1 not solved.");
  solve.add_option("level", request.level, "The level index (Level_<N>.json)")
      ->required()
      ->check(WholeNumberFrom(0));
  solve.add_option("--shots", request.maxShots, "Shots searched at most")->check(CLI::Range(1, 6));
  CLI::App& verify = *levels.add_subcommand(
      "verify",
      "Replay the stored solutions headless, in parallel processes, and name each level that no longer wins "
      "(exit status 1).");
  verify.add_option("levels", request.levels, "Level indices (default: every level file)")
      ->check(WholeNumberFrom(0));
  verify
      .add_option("--jobs", request.jobs, "Processes at a time (default: one per core this process may use)")
      ->check(WholeNumberFrom(0));
  CLI::App& generate = *levels.add_subcommand(
      "generate",
      "Make levels with the generator: the index picks the family (a twist every tenth level), and each "
      "candidate is kept only when it reads clean, its enemies stand on something, its layout differs from "
      "every other level and the solver wins it in one or two shots with a hardness in the band of the "
      "index, which rises with it. Writes the level, its solution and the solver's report with the family.");
  generate.add_option("--from", request.from, "First level index made")->check(WholeNumberFrom(0));
  generate.add_option("--count", request.count, "Levels made")->check(WholeNumberFrom(1));
  AddSeedOption(
      generate, [&request](std::uint64_t seed) { request.seed = seed; }, "Seed of the generator");
  generate.add_option("--attempts", request.attempts, "Candidates tried per level")
      ->check(WholeNumberFrom(1));
  CLI::App& chart = *levels.add_subcommand(
      "chart",
      "Draw the difficulty chart (PNG): per level its hardness with a running mean, its narrowest window "
      "and longest steering, and the shots it takes, from the solver's reports beside the solutions; print "
      "the figures the set's curve is judged by.");
  chart.add_option("--out", request.out, "PNG file to write")->required();
  // These four work on a set of levels by index and so share both folder options and their fields.
  // The check and the renumbering take their paths as arguments instead.
  for (CLI::App* command : {&solve, &verify, &generate, &chart}) {
    command->add_option("--levels", request.levelsDir,
                        "Folder of the level files (default: the shipped levels)");
    command->add_option("--solutions", request.solutionsDir,
                        "Folder of the solutions (default: <levels>/solutions)");
  }
  return levels;
}

// Must be given the command made by AddLevelsCommand, after parsing: get_subcommand throws for a
// name that was not registered, so the names in the two functions have to agree.
int RunLevels(const CLI::App& levels, const LevelsRequest& request, std::ostream& out, std::ostream& err) {
  if (levels.get_subcommand("renumber")->parsed()) return RunRenumber(request, out, err);
  if (levels.get_subcommand("solve")->parsed()) return RunSolve(request, out, err);
  if (levels.get_subcommand("verify")->parsed()) return RunVerify(request, out, err);
  if (levels.get_subcommand("generate")->parsed()) return RunGenerate(request, out, err);
  if (levels.get_subcommand("chart")->parsed()) return RunChart(request, out, err);
  if (levels.get_subcommand("kinds")->parsed()) {
    out << KindsMarkdown();
    return 0;
  }
  // What remains is `check`; a subcommand added without a line above would end up here.
  return RunCheck(request, out);
}

}  // namespace lancer::cli
