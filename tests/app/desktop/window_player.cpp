#include "window_player.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

namespace lancer::desktop::testing {
namespace {

// The finger's limits are 10 window pixels a tick and 600 a second; the drag stays far below both. Just
// under 1.5 pixels a frame the lancer already turns at its full rate at 60 frames a second, and each
// pixel turns it furthest, so the drag needs the least room.
constexpr double kFastPixelsPerTick = 1.5;
constexpr double kFineBelowDegrees = 2.5;  // then one pixel at a time, each waited for
constexpr double kToleranceDegrees = 0.3;
constexpr double kMaxToleranceDegrees = 0.5;
constexpr int kSettleTicks = 12;  // the angle held this long within tolerance before the release
// Room planned per degree of turn; more than the drag takes at 60 frames a second, and fewer frames a
// second turn further per pixel.
constexpr double kPlanPixelsPerDegree = 6.5;
constexpr int kTicksPerSecond = 60;

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The play field, in window pixels: below the level's buttons, above the banner, off the side edges.
struct Field {
  glm::dvec2 min, max;
  bool Holds(glm::dvec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

Field PlayField(glm::ivec2 window) {
  const glm::dvec2 size(window);
  return {{size.x * 0.05, size.y * 0.13}, {size.x * 0.95, size.y * 0.90}};
}

// The window-pixel direction (y down) that turns a lancer at `angle` towards larger angles: across its
// long axis, the way its point leans.
glm::dvec2 TurnDirection(double angle) {
  const double a = glm::radians(angle);
  return {-std::cos(a), std::sin(a)};
}

// Where to press so that the drag from `from` to `to` stays inside the field (centred in it), and whether
// it fits at all.
glm::dvec2 PlanPress(const Field& field, double from, double to, bool& fits) {
  const double turn = WrapDegrees(to - from);
  const double sign = turn < 0 ? -1 : 1;
  glm::dvec2 p(0), lo(0), hi(0);
  for (double done = 0; done < std::abs(turn); done += 0.5) {
    p += TurnDirection(from + sign * done) * (sign * 0.5 * kPlanPixelsPerDegree);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::dvec2 room = field.max - field.min;
  fits = hi.x - lo.x <= room.x && hi.y - lo.y <= room.y;
  return (field.min + field.max) / 2.0 - (lo + hi) / 2.0;
}

}  // namespace

double WrapDegrees(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}

void TraceWatch::Poll() {
  if (!in_.is_open()) {
    in_.open(path_);
    if (!in_) return;
  }
  in_.clear();
  std::string chunk;
  char buffer[8192];
  while (in_.read(buffer, sizeof buffer) || in_.gcount() > 0)
    chunk.append(buffer, static_cast<std::size_t>(in_.gcount()));
  in_.clear();
  partial_ += chunk;
  std::size_t start = 0;
  for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
    const nlohmann::json line = nlohmann::json::parse(partial_.substr(start, end - start), nullptr, false);
    if (line.is_discarded()) continue;
    real = line.value("real", real);
    const std::string source = line.value("source", "");
    const std::string kind = line.value("kind", "");
    const nlohmann::json& fields = line["fields"];
    ++kinds[source + "/" + kind];
    if (source == "level" && kind == "loaded") {
      levelLoaded = fields.value("index", -1);
      levelLoadedAt = real;
      angle.reset();
      state.clear();
    } else if (source == "level" && kind == "won") {
      won.push_back(fields.value("level", -1));
    } else if (source == "level" && kind == "lost") {
      lost.push_back(fields.value("level", -1));
    } else if (source == "lancer" && fields.value("lancer", "") == "player") {
      if (kind == "angle") angle = fields.value("angle", 0.0);
      if (kind == "state") {
        state = fields.value("state", "");
        if (state == "swinging") ++swings;
      }
    }
  }
  partial_.erase(0, start);
}

std::vector<double> PlayedAngles(const std::string& lancer, const std::filesystem::path& solution,
                                 const std::filesystem::path& outDir, std::string& why) {
  ChildProcess::Def def;
  def.argv = {lancer, "sim", solution.string(), "--out", outDir.string()};
  def.log = outDir.string() + ".log";
  std::unique_ptr<ChildProcess> sim = ChildProcess::Start(def, why);
  std::vector<double> angles;
  if (!sim) return angles;
  int status = 0;
  while (sim->Running(&status)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (status != 0) {
    why = "lancer sim " + solution.string() + " exited with " + std::to_string(status);
    return angles;
  }
  std::ifstream trace(outDir / "trace.jsonl");
  for (std::string text; std::getline(trace, text);) {
    if (text.find("\"source\":\"player\"") == std::string::npos) continue;
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_discarded() && line.value("kind", "") == "release")
      angles.push_back(line["fields"].value("angle", line["fields"].value("target", 0.0)));
  }
  if (angles.empty()) why = "lancer sim " + solution.string() + " released no shot";
  return angles;
}

namespace {

class LevelPlay {
 public:
  LevelPlay(Finger& finger, TraceWatch& trace, ChildProcess& game, int level,
            const std::function<void(const std::string&)>& moment)
      : finger_(finger), trace_(trace), game_(game), level_(level), moment_(moment) {}

  LevelReport Play(const std::vector<double>& targets) {
    report_.level = level_;
    if (!WaitUntil(
            25, [&] { return trace_.levelLoaded == level_ && trace_.angle && trace_.state == "landed"; })) {
      report_.trouble = "the level did not come up with its lancer landed";
      return report_;
    }
    const double loadedAt = trace_.levelLoadedAt;
    // A person waits for the level to show; a tutorial's touch area comes on 1.5 s after its start.
    WaitUntil(2, [] { return false; });
    for (double target : targets) {
      if (Ended()) break;
      if (!WaitUntil(10, [&] { return Ended() || (trace_.state == "landed" && trace_.angle); })) {
        report_.trouble = "the lancer did not land for the next shot";
        break;
      }
      if (Ended()) break;
      Shoot(WrapDegrees(target));
      if (!report_.trouble.empty()) break;
      // The flight: until the level ends or the lancer lands for another shot.
      WaitUntil(12, [&] { return Ended() || trace_.state == "launched" || trace_.state == "dead"; });
      WaitUntil(12, [&] { return Ended() || trace_.state == "landed" || trace_.state == "dead"; });
    }
    WaitUntil(6, [&] { return Ended(); });
    report_.won = Contains(trace_.won, level_);
    report_.seconds = trace_.real - loadedAt;
    if (moment_ && Ended()) {
      WaitUntil(1, [] { return false; });
      moment_(report_.won ? "won" : "lost");
    }
    if (!Ended() && report_.trouble.empty()) report_.trouble = "the shots were taken and the level goes on";
    return report_;
  }

 private:
  bool Ended() const { return Contains(trace_.won, level_) || Contains(trace_.lost, level_); }

  // Ticks until `done` holds, up to `seconds`; false when the time ran out or the game quit.
  template <typename Done>
  bool WaitUntil(double seconds, Done done) {
    for (int tick = 0; tick < seconds * kTicksPerSecond; ++tick) {
      trace_.Poll();
      if (done()) return true;
      if (!game_.Running()) {
        if (report_.trouble.empty()) report_.trouble = "the game quit";
        return false;
      }
      finger_.Tick();
    }
    trace_.Poll();
    return done();
  }

  void Shoot(double target) {
    ShotReport shot;
    shot.target = target;
    shot.startAngle = *trace_.angle;
    const Field field = PlayField(finger_.WindowSize());
    finger_.MoveTo(PlanPress(field, shot.startAngle, target, shot.fits));

    // The press: a level that is not touchable yet (or a screen in front of it) takes no swing.
    bool swinging = false;
    for (int attempt = 0; attempt < 6 && !swinging; ++attempt) {
      finger_.Press();
      swinging = WaitUntil(1, [&] { return trace_.state == "swinging"; });
      if (!swinging) {
        finger_.Release();
        WaitUntil(0.5, [] { return false; });
      }
    }
    if (!swinging) {
      shot.trouble = "pressing the play field did not start a swing";
      Finish(shot);
      return;
    }

    double flip = 1;  // -1 once the lancer is seen to turn against the drag
    bool flipChecked = false;
    double fastStartError = 0;
    int fastTicks = 0;
    int settled = 0;
    int sinceFineMove = 1000;
    double angleAtFineMove = 0;
    int fineMoves = 0;
    // At a low frame rate one pixel turns the lancer further than the tolerance is wide: then the
    // tolerance grows to half a pixel's turn, so the aim settles instead of stepping over the target.
    double tolerance = kToleranceDegrees;
    double bestError = 1e9;
    int sinceProgress = 0;
    for (int tick = 0; tick < 40 * kTicksPerSecond; ++tick) {
      trace_.Poll();
      if (!game_.Running() || trace_.state != "swinging") {
        shot.trouble =
            trace_.state == "swinging" ? "the game quit" : "the lancer left its swing (" + trace_.state + ")";
        break;
      }
      const double angle = *trace_.angle;
      const double error = WrapDegrees(target - angle);
      if (std::abs(error) <= tolerance) {
        if (++settled >= kSettleTicks) {
          if (moment_) moment_("aimed");
          break;
        }
        finger_.Tick();
        continue;
      }
      settled = 0;
      if (std::abs(error) < bestError - 0.1) {
        bestError = std::abs(error);
        sinceProgress = 0;
      } else if (++sinceProgress > 3 * kTicksPerSecond) {
        shot.trouble = "the lancer stopped turning at " + std::to_string(angle) + " degrees";
        break;
      }
      const double sign = (error < 0 ? -1.0 : 1.0) * flip;
      glm::dvec2 step(0);
      if (std::abs(error) > kFineBelowDegrees) {
        if (fastTicks++ == 0) fastStartError = std::abs(error);
        if (!flipChecked && fastTicks > 30) {
          flipChecked = true;
          if (std::abs(error) > fastStartError + 2) flip = -flip;
        }
        step = TurnDirection(angle) * (sign * kFastPixelsPerTick);
      } else {
        ++sinceFineMove;
        const bool seen = std::abs(angle - angleAtFineMove) > 1e-3;
        if ((seen && sinceFineMove >= 2) || sinceFineMove >= 8) {
          if (seen && fineMoves++ > 0)
            tolerance = std::clamp(0.55 * std::abs(angle - angleAtFineMove), tolerance, kMaxToleranceDegrees);
          const glm::dvec2 d = TurnDirection(angle) * sign;
          step = std::abs(d.x) >= std::abs(d.y) ? glm::dvec2(d.x < 0 ? -1 : 1, 0)
                                                : glm::dvec2(0, d.y < 0 ? -1 : 1);
          sinceFineMove = 0;
          angleAtFineMove = angle;
          // Whole pixels from here on, so that each one moves the pointer.
          finger_.MoveTo(glm::round(finger_.Position()));
        }
      }
      const glm::dvec2 next = finger_.Position() + step;
      if (!field.Holds(next)) {
        shot.trouble = "the drag ran out of room at " + std::to_string(angle) + " degrees";
        break;
      }
      finger_.MoveTo(next);
      finger_.Tick();
    }
    Finish(shot);
  }

  void Finish(ShotReport& shot) {
    trace_.Poll();
    shot.releasedAt = trace_.angle.value_or(0);
    finger_.Release();
    if (!finger_.Drags().empty()) shot.drag = finger_.Drags().back();
    if (!shot.trouble.empty() && report_.trouble.empty()) report_.trouble = shot.trouble;
    report_.shots.push_back(shot);
  }

  Finger& finger_;
  TraceWatch& trace_;
  ChildProcess& game_;
  int level_;
  const std::function<void(const std::string&)>& moment_;
  LevelReport report_;
};

}  // namespace

LevelReport PlayLevel(Finger& finger, TraceWatch& trace, ChildProcess& game, int level,
                      const std::vector<double>& targets,
                      const std::function<void(const std::string&)>& moment) {
  return LevelPlay(finger, trace, game, level, moment).Play(targets);
}

}  // namespace lancer::desktop::testing
