// `lancer play` played through its window as a person would: a virtual display, the pointer moved by
// XTest within a finger's limits, the aim read off the play trace while dragging, one drag per shot.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "window_harness.h"
#include "window_player.h"

namespace lancer::desktop::testing {
namespace {

// The finger's limits in the 540x960 window: 1,200 reference pixels a second and 20 in one frame.
constexpr double kMaxWindowPixelsPerSecond = 600;
constexpr double kMaxWindowPixelsPerTick = 10;
constexpr double kReleaseWithinDegrees = 0.5;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path Solution(int level) {
  return std::filesystem::path(LANCER_SOLUTIONS_DIR) / ("Level_" + std::to_string(level) + ".json");
}

std::string Describe(const LevelReport& report) {
  std::ostringstream text;
  text << "level " << report.level << (report.won ? ": won" : ": not won") << " in " << report.seconds
       << " s";
  if (!report.trouble.empty()) text << " (" << report.trouble << ")";
  for (const ShotReport& shot : report.shots) {
    const DragRecord& d = shot.drag;
    text << "\n  shot " << shot.startAngle << " -> " << shot.target << " deg, released at " << shot.releasedAt
         << (shot.fits ? "" : " (the planned drag did not fit the field)") << "; drag " << d.seconds << " s, "
         << d.length << " px, " << d.maxStep << " px/tick max, " << d.maxSpeed << " px/s max, from ("
         << d.pressedAt.x << ", " << d.pressedAt.y << ") to (" << d.releasedAt.x << ", " << d.releasedAt.y
         << "), box (" << d.min.x << ", " << d.min.y << ")-(" << d.max.x << ", " << d.max.y << ")";
    if (!shot.trouble.empty()) text << ": " << shot.trouble;
  }
  return text.str();
}

// One `lancer play` of a level in a window of its own display, with the finger attached.
class WindowSession {
 public:
  /// Empty when it runs; else why not, and whether that means this machine cannot show a window at all.
  std::string Start(int level, bool& cannotShowWindows) {
    cannotShowWindows = false;
    std::string why;
    // Bigger than the window, as a desktop is: the finger must keep to the window by itself.
    display_ = VirtualDisplay::Start({720, 1200}, why);
    if (!display_) {
      cannotShowWindows = true;
      return why;
    }
    ChildProcess::Def def;
    def.argv = {LANCER_BINARY, "play",
                "--level",     std::to_string(level),
                "--data-dir",  (dir_.Path() / "data").string(),
                "--trace",     TracePath().string()};
    def.env = {"DISPLAY=" + display_->Name(), "SDL_AUDIODRIVER=dummy"};
    def.workDir = dir_.Path();
    def.log = LogPath();
    if (!(game_ = ChildProcess::Start(def, why))) return why;
    finger_ = Finger::Attach(display_->Name(), "lancer", std::chrono::seconds(30), why);
    if (!finger_) {
      const std::string log = ReadFile(LogPath());
      cannotShowWindows = log.find("cannot open a window") != std::string::npos ||
                          log.find("cannot create an OpenGL") != std::string::npos ||
                          log.find("cannot start SDL video") != std::string::npos;
      return why + "; the game said:\n" + log;
    }
    trace_ = std::make_unique<TraceWatch>(TracePath());
    return "";
  }

  /// The aims that win `level`: its stored solution's shots as `lancer sim` releases them.
  std::vector<double> Targets(int level, std::string& why) const {
    return PlayedAngles(LANCER_BINARY, Solution(level), dir_.Path() / "solution", why);
  }

  LevelReport Play(int level, const std::vector<double>& targets,
                   const std::function<void(const std::string&)>& moment = nullptr) {
    return PlayLevel(*finger_, *trace_, *game_, level, targets, moment);
  }

  Finger& GetFinger() { return *finger_; }
  TraceWatch& Trace() { return *trace_; }
  ChildProcess& Game() { return *game_; }
  std::filesystem::path LogPath() const { return dir_.Path() / "play.log"; }
  std::filesystem::path TracePath() const { return dir_.Path() / "trace.jsonl"; }
  std::filesystem::path WorkDir() const { return dir_.Path(); }

 private:
  lancer::testing::TempDir dir_;
  std::unique_ptr<VirtualDisplay> display_;  // outlives the game and the finger
  std::unique_ptr<ChildProcess> game_;
  std::unique_ptr<Finger> finger_;
  std::unique_ptr<TraceWatch> trace_;
};

#define START_SESSION_OR_SKIP(session, level)                                              \
  do {                                                                                     \
    bool cannotShow = false;                                                               \
    const std::string started = (session).Start((level), cannotShow);                      \
    if (cannotShow) GTEST_SKIP() << "no window can be shown on this machine: " << started; \
    ASSERT_EQ(started, "");                                                                \
  } while (false)

// The first level after the tutorial and the mirror tutorial, each won with its stored solution's
// angles, aimed by eye through the window.
class WindowPlay : public ::testing::TestWithParam<int> {};

TEST_P(WindowPlay, WinsTheLevelWithFingerDragsInTheWindow) {
  const int level = GetParam();
  WindowSession session;
  std::string why;
  const std::vector<double> targets = session.Targets(level, why);
  ASSERT_FALSE(targets.empty()) << why;
  START_SESSION_OR_SKIP(session, level);

  const LevelReport report = session.Play(level, targets);
  std::cout << Describe(report) << "\n";
  EXPECT_TRUE(report.won) << Describe(report) << "\n" << ReadFile(session.LogPath());
  ASSERT_FALSE(report.shots.empty());
  for (const ShotReport& shot : report.shots) {
    SCOPED_TRACE(Describe(report));
    EXPECT_EQ(shot.trouble, "");
    EXPECT_NEAR(WrapDegrees(shot.releasedAt - shot.target), 0, kReleaseWithinDegrees);
    EXPECT_LE(shot.drag.maxStep, kMaxWindowPixelsPerTick);
    EXPECT_LE(shot.drag.maxSpeed, kMaxWindowPixelsPerSecond);
    EXPECT_FALSE(shot.drag.leftWindow);
  }

  // The win moves the game on to the next level, whose lancer the trace shows again.
  bool next = false;
  for (int tick = 0; tick < 10 * 60 && !next && session.Game().Running(); ++tick) {
    session.Trace().Poll();
    next = session.Trace().levelLoaded == level + 1 && session.Trace().angle.has_value();
    session.GetFinger().Tick();
  }
  EXPECT_TRUE(next) << "level " << level + 1 << " did not come up with its lancer's angle after the win";
  EXPECT_EQ(session.Game().Stop(), 0) << ReadFile(session.LogPath());
}

INSTANTIATE_TEST_SUITE_P(Levels, WindowPlay, ::testing::Values(1, 5),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return "Level" + std::to_string(param.param);
                         });

// Clicking elsewhere and back on the window sends the app to the background and back, as leaving and
// reopening it on a phone does; the click that brings the window back is no touch on the game.
TEST(WindowFocus, TheClickThatBringsTheWindowBackStartsNoSwing) {
  WindowSession session;
  START_SESSION_OR_SKIP(session, 1);
  TraceWatch& trace = session.Trace();
  Finger& finger = session.GetFinger();
  const auto waitFor = [&](double seconds, auto done) {
    for (int tick = 0; tick < seconds * 60 && !done() && session.Game().Running(); ++tick) {
      finger.Tick();
      trace.Poll();
    }
    return done();
  };
  ASSERT_TRUE(waitFor(25, [&] { return trace.levelLoaded == 1 && trace.state == "landed"; }));
  waitFor(2, [] { return false; });  // the level on screen and touchable
  finger.MoveTo(glm::dvec2(finger.WindowSize()) / 2.0);

  finger.Unfocus();
  ASSERT_TRUE(waitFor(5, [&] { return trace.kinds["admob/app-state"] >= 1; }))
      << "the app did not go to the background";
  finger.Focus();
  finger.Press();
  for (int tick = 0; tick < 6; ++tick) finger.Tick();
  finger.Release();
  EXPECT_TRUE(waitFor(5, [&] { return trace.kinds["admob/app-state"] >= 2; })) << "the app did not come back";
  waitFor(1.5, [] { return false; });
  EXPECT_EQ(trace.swings, 0) << "the click that focused the window swung the lancer";
  EXPECT_EQ(trace.state, "landed");
}

// Not part of the suite: plays the levels of LANCER_WINDOW_LEVELS ("0-19", "3,7") one by one as above,
// with screenshots of the aim and of the end in LANCER_WINDOW_OUT (default: the current folder); each in
// a game of its own, or with LANCER_WINDOW_ONE_GAME=1 all in one, as a player goes from level to level
// (ads between them included).
//   desktop_window_tests --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_PlaysTheLevelsAsked'
TEST(WindowPlayLevels, DISABLED_PlaysTheLevelsAsked) {
  const char* asked = std::getenv("LANCER_WINDOW_LEVELS");
  const char* outText = std::getenv("LANCER_WINDOW_OUT");
  const std::filesystem::path out = outText ? outText : ".";
  std::vector<int> levels;
  std::stringstream list(asked ? asked : "0-19");
  for (std::string part; std::getline(list, part, ',');) {
    const std::size_t dash = part.find('-');
    const int first = std::stoi(part.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
    for (int level = first; level <= last; ++level) levels.push_back(level);
  }
  const bool oneGame = std::getenv("LANCER_WINDOW_ONE_GAME") != nullptr;
  int won = 0;
  std::unique_ptr<WindowSession> game;
  for (int level : levels) {
    if (!game || !oneGame) {
      game = std::make_unique<WindowSession>();
      START_SESSION_OR_SKIP(*game, level);
    }
    WindowSession& session = *game;
    int shots = 0;
    const auto screenshot = [&](const std::string& moment) {
      session.GetFinger().Key("F12");
      const std::string name = moment == "aimed" ? "aimed-" + std::to_string(++shots) : moment;
      const std::filesystem::path target = out / ("level-" + std::to_string(level) + "-" + name + ".png");
      // The game writes lancer-screenshot-N.png into its working folder at its next frame.
      for (int tick = 0; tick < 60; ++tick) {
        session.GetFinger().Tick();
        for (const auto& entry : std::filesystem::directory_iterator(session.WorkDir())) {
          if (entry.path().filename().string().rfind("lancer-screenshot-", 0) == 0) {
            for (int settle = 0; settle < 10; ++settle) session.GetFinger().Tick();  // written out whole
            std::filesystem::copy_file(entry.path(), target,
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::remove(entry.path());
            return;
          }
        }
      }
    };
    std::string why;
    const std::vector<double> targets = session.Targets(level, why);
    if (targets.empty()) {
      std::cout << "level " << level << ": " << why << "\n";
      continue;
    }
    const LevelReport report = session.Play(level, targets, screenshot);
    won += report.won ? 1 : 0;
    std::cout << Describe(report) << "\n" << std::flush;
    std::filesystem::copy_file(session.LogPath(), out / ("level-" + std::to_string(level) + ".log"),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(session.TracePath(), out / ("level-" + std::to_string(level) + "-trace.jsonl"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::cout << won << " of " << levels.size() << " levels won\n";
}

}  // namespace
}  // namespace lancer::desktop::testing
