/*
 * Checks stored solutions by replaying them and turns each outcome into a verdict. One path checks
 * a single level in the current process; the other forks a child per level, which runs that same
 * check and sends its verdict back through a pipe. The parent starts children up to the limit,
 * waits for one to exit, then reads its pipe. A slot index kept beside each pipe puts the verdict
 * where its level stood in the input, whatever order the children end in.
 */
#include "tools/level_verifier.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "tools/solution_file.h"

namespace lancer::tools {

LevelVerdict VerifyLevel(int level, const std::filesystem::path& levelsFolder,
                         const std::filesystem::path& solutionsFolder) {
  LevelVerdict verdict{level, false, {}};
  const std::filesystem::path file = SolutionPath(solutionsFolder, level);
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) {
    verdict.problem = "no solution " + file.string();
    return verdict;
  }
  std::ifstream in(file);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  // The iterators read the stream buffer directly and leave the stream's flags alone, so this
  // catches a file that could not be opened.
  if (!in && !in.eof()) {
    verdict.problem = "cannot read " + file.string();
    return verdict;
  }
  // A solution file for one level that plays another would hide that level's breakage.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  // Malformed text parses to a discarded value, not an exception. That is no object, so it goes on
  // to ReplaySolution, which reads the text itself and also reports a missing startLevel.
  if (json.is_object() && json.contains("startLevel") && json["startLevel"] != level) {
    verdict.problem = file.string() + " starts level " + json["startLevel"].dump();
    return verdict;
  }
  const ReplayResult replay = ReplaySolution(text, levelsFolder);
  verdict.won = replay.won && replay.problem.empty() && replay.envelope.empty();
  if (!replay.problem.empty()) {
    verdict.problem = file.string() + ": " + replay.problem;
  } else if (!replay.won) {
    verdict.problem = "the solution no longer wins";
  } else if (!replay.envelope.empty()) {
    verdict.problem = "the solution wins only beyond a finger's reach: " + replay.envelope;
  }
  return verdict;
}

namespace {

struct Child {
  int level;
  std::size_t index;
  int pipe;
};

// The child's verdict travels as one line: "1" or "0", a space, the problem.
void Report(int fd, const LevelVerdict& verdict) {
  std::string line = std::string(verdict.won ? "1" : "0") + " " + verdict.problem;
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t n = write(fd, data, left);
    if (n <= 0) break;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

LevelVerdict Collect(const Child& child) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(child.pipe, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(child.pipe);
  LevelVerdict verdict{child.level, false, {}};
  // Even a win without a problem sends two characters, "1 ", so anything shorter means no verdict
  // was sent. At exactly two, substr(2) is valid and gives an empty problem.
  if (text.size() < 2) {
    verdict.problem = "the replay's process ended without a verdict (crashed?)";
  } else {
    verdict.won = text[0] == '1';
    verdict.problem = text.substr(2);
  }
  return verdict;
}

}  // namespace

std::vector<LevelVerdict> VerifyLevels(const std::vector<int>& levels,
                                       const std::filesystem::path& levelsFolder,
                                       const std::filesystem::path& solutionsFolder, int jobs,
                                       const std::function<void(const LevelVerdict&, int done)>& onDone) {
  std::vector<LevelVerdict> verdicts(levels.size());
  std::map<pid_t, Child> running;
  std::size_t next = 0;
  int done = 0;
  // With a limit of 0 the inner loop would start nothing and the outer one would spin forever.
  jobs = std::max(jobs, 1);
  std::fflush(nullptr);  // nothing buffered is written twice by the children
  while (next < levels.size() || !running.empty()) {
    while (next < levels.size() && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (pipe(fds) != 0) {
        verdicts[next] = {levels[next], false, "cannot make a pipe for the replay"};
        ++next;
        continue;
      }
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        // The game's own log would interleave with the parent's progress bar.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
          dup2(null, STDOUT_FILENO);
          dup2(null, STDERR_FILENO);
        }
        Report(fds[1], VerifyLevel(levels[next], levelsFolder, solutionsFolder));
        close(fds[1]);
        // _exit skips the exit handlers and static destructors copied from the parent, which are
        // the parent's to run.
        _exit(0);
      }
      // The parent must drop its write end before the next fork: Collect reads until end of file,
      // which comes only when no process holds that end open.
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        // No process to spare: verify in this one instead (its world then ends before the next fork).
        verdicts[next] = VerifyLevel(levels[next], levelsFolder, solutionsFolder);
        if (onDone) onDone(verdicts[next], ++done);
        ++next;
        continue;
      }
      running.emplace(pid, Child{levels[next], next, fds[0]});
      ++next;
    }
    if (running.empty()) continue;
    // Any child: read its whole verdict (it writes under a pipe's buffer, so it never blocks on us).
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    // The exit status is not examined, since a crash shows up as a missing verdict. A reaped
    // process that is not in the map is skipped.
    const auto found = running.find(pid);
    if (found == running.end()) continue;
    verdicts[found->second.index] = Collect(found->second);
    if (onDone) onDone(verdicts[found->second.index], ++done);
    running.erase(found);
  }
  return verdicts;
}

}  // namespace lancer::tools
