/*
 * Looks for mistakes in a level that was read successfully but may not play as intended, and
 * reports them as warnings. CheckLevelFile reads the file and, if that gives a level, appends the
 * warnings to the reader's own issues. Checker runs its checks one after another, collects their
 * findings through Warn, and sorts them into file order. The placement checks reduce entries to
 * rotated rectangles in x and y, and compare them with each other or with the area the camera
 * sees.
 */
#include "content/levels/level_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace lancer::content {
namespace {

// Solids that touch along an edge or a corner are fine; only deeper overlaps are reported.
constexpr float kOverlapTolerance = 1e-3f;
// Overlaps listed one by one in a level; the rest are counted.
constexpr std::size_t kMostOverlapsShown = 20;
// Depth below which an object still counts as in the plane when it is that far off (flat sprites).
constexpr float kPlaneSlack = 0.1f;
// How far beyond a lancer's end a surface still counts as touching it (the face detector's default).
constexpr float kStuckDistance = 0.05f;

// An oriented rectangle of the play plane.
struct Footprint {
  glm::vec2 centre;
  glm::vec2 half;
  // Unit vectors along the rectangle's own x and y, at right angles; projections onto them are
  // true lengths only because they are unit length.
  std::array<glm::vec2, 2> axes;

  // Half the width of the rectangle's shadow on a unit axis. A 4 by 2 rectangle turned by 90
  // degrees has axes (0, 1) and (-1, 0), so along x it reaches 2 * 0 + 1 * 1 = 1.
  float Extent(glm::vec2 axis) const {
    return half.x * std::abs(glm::dot(axes[0], axis)) + half.y * std::abs(glm::dot(axes[1], axis));
  }
};

// Rotation is in degrees, counterclockwise; the second axis is the first turned by a further 90
// degrees. Depth is left out, so callers that care about z compare it themselves.
Footprint FootprintOf(const LevelEntry& entry) {
  const float radians = glm::radians(entry.rotation);
  const glm::vec2 right{std::cos(radians), std::sin(radians)};
  return {{entry.position.x, entry.position.y},
          {entry.size.x / 2, entry.size.y / 2},
          {right, {-right.y, right.x}}};
}

// Separating axes: the smallest penetration over the four edge normals, or a negative value when apart.
float Penetration(const Footprint& a, const Footprint& b) {
  // Two unit squares centred 0.75 apart in x give 0.5 + 0.5 - 0.75 = 0.25 along x and 1 along y,
  // so the result is 0.25. Merely touching gives about 0, which is why callers compare against a
  // tolerance.
  float smallest = INFINITY;
  for (const glm::vec2& axis : {a.axes[0], a.axes[1], b.axes[0], b.axes[1]}) {
    const float distance = std::abs(glm::dot(b.centre - a.centre, axis));
    smallest = std::min(smallest, a.Extent(axis) + b.Extent(axis) - distance);
  }
  return smallest;
}

// Moves the point into the rectangle's own axes, where only the part beyond the half size counts.
// With half size (2, 1), a local point (5, 5) exceeds it by (3, 4) and lies 5 away; a point inside
// gives 0.
float Distance(const Footprint& footprint, glm::vec2 point) {
  const glm::vec2 d = point - footprint.centre;
  const glm::vec2 local{glm::dot(d, footprint.axes[0]), glm::dot(d, footprint.axes[1])};
  return glm::length(glm::max(glm::abs(local) - footprint.half, glm::vec2(0)));
}

bool Inside(const PlayArea& area, glm::vec2 point) {
  return point.x >= area.min.x && point.x <= area.max.x && point.y >= area.min.y && point.y <= area.max.y;
}

// Tests the upright box around the rotated rectangle, so a tilted solid near a corner of the area
// can count as touching when only its box does.
bool Touches(const PlayArea& area, const Footprint& footprint) {
  const glm::vec2 reach{footprint.Extent({1, 0}), footprint.Extent({0, 1})};
  return footprint.centre.x + reach.x >= area.min.x && footprint.centre.x - reach.x <= area.max.x &&
         footprint.centre.y + reach.y >= area.min.y && footprint.centre.y - reach.y <= area.max.y;
}

// Two decimals without trailing zeros: 1.50 becomes "1.5" and 2.00 becomes "2". The decimal point
// stops the stripping, so 100.00 keeps its zeros as "100". A tiny negative such as -0.001 prints
// as "-0.00", is cut to "-0" and ends as "0".
std::string Number(float value) {
  std::string text = fmt::format("{:.2f}", value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

// A computer lancer dies only through a duel trigger, which finds it by its (first-used) id.
bool IsDuelled(const LevelFile& level, const LevelEntry& lancer) {
  // FindId gives the first entry with an id, so a lancer without one, or whose id an earlier entry
  // already has, cannot be reached by a trigger.
  if (lancer.id.empty() || level.FindId(lancer.id) != &lancer) return false;
  for (const LevelEntry& entry : level.entries) {
    if (entry.Kind() == "duel_trigger" && entry.RefId("ai") == lancer.id) return true;
  }
  return false;
}

// Keeps a reference to the level, which must outlive it. Good for one Run, which moves the
// collected issues out.
class Checker {
 public:
  explicit Checker(const LevelFile& level) : level_(level) {}

  std::vector<LevelIssue> Run() {
    CheckIds();
    CheckReferences();
    CheckEvents();
    CheckLevelObjects();
    CheckCounter();
    CheckPlacement();
    CheckPlayPlane();
    CheckStuckEnds();
    // Issues about the whole level sort as 0 and those of entry i as i + 1, so level-wide ones
    // come first even before entry 0. The stable sort keeps the order of the checks within one
    // entry.
    std::stable_sort(issues_.begin(), issues_.end(), [](const LevelIssue& a, const LevelIssue& b) {
      const std::size_t ea = a.entry ? *a.entry + 1 : 0;
      const std::size_t eb = b.entry ? *b.entry + 1 : 0;
      return ea < eb;
    });
    return std::move(issues_);
  }

 private:
  void Warn(const LevelEntry* entry, std::string_view key, std::string message) {
    LevelIssue issue;
    issue.severity = LevelIssue::Severity::kWarning;
    issue.key = std::string(key);
    if (entry) {
      issue.entry = entry->index;
      issue.id = entry->id;
      issue.kind = std::string(entry->Kind());
      issue.where = entry->where;
      if (entry->index < level_.entryKeys.size()) {
        const auto& keys = level_.entryKeys[entry->index];
        if (auto found = keys.find(key); found != keys.end()) issue.where = found->second;
      }
    } else if (auto found = level_.rootKeys.find(key); found != level_.rootKeys.end()) {
      issue.where = found->second;
    } else {
      issue.where = json::TextPosition{1, 1};
    }
    issue.message = std::move(message);
    issues_.push_back(std::move(issue));
  }

  void CheckIds() {
    // Emplace keeps the first holder of an id, so a third use is reported against the first as
    // well, matching what FindId returns.
    std::map<std::string_view, const LevelEntry*> first;
    for (const LevelEntry& entry : level_.entries) {
      if (entry.id.empty()) continue;
      auto [at, added] = first.emplace(entry.id, &entry);
      if (!added)
        Warn(&entry, "id", "the id is also used by " + at->second->Label() + "; references find that one");
    }
  }

  void CheckReferences() {
    for (const LevelEntry& entry : level_.entries) {
      for (const KeyRow& row : entry.row->keys) {
        if (row.type != ValueType::kRef) continue;
        const std::string& target = entry.RefId(row.key);
        // A reference without a flag of its own is always in use. With a flag, the flag and the
        // reference must agree: either one without the other gets a warning.
        const bool flagOn = row.flag.empty() || entry.Bool(row.flag);
        if (target.empty()) {
          if (!row.flag.empty() && entry.Bool(row.flag)) {
            Warn(&entry, row.flag,
                 std::string(row.flag) + " is true but " + std::string(row.key) + " is not set");
          }
          continue;
        }
        // Does not skip the rest: even an ignored reference has its target checked, so turning the
        // flag on later brings no surprise.
        if (!flagOn) {
          Warn(&entry, row.key,
               std::string(row.key) + " is set but " + std::string(row.flag) + " is false, so it is ignored");
        }
        const LevelEntry* found = level_.FindId(target);
        if (!found) {
          Warn(&entry, row.key, "refers to \"" + target + "\", which no entry has");
          continue;
        }
        if (std::find(row.refKinds.begin(), row.refKinds.end(), found->Kind()) == row.refKinds.end()) {
          std::string expected;
          for (std::string_view kind : row.refKinds)
            expected += (expected.empty() ? "" : " or ") + std::string(kind);
          Warn(&entry, row.key,
               "refers to \"" + target + "\", a " + std::string(found->Kind()) + "; expected " + expected);
        }
        if (found == &entry) Warn(&entry, row.key, "refers to the entry itself");
      }
    }
  }

  // The moment an event waits for needs a source that has it.
  void CheckEvents() {
    for (const LevelEntry& entry : level_.entries) {
      if (entry.Kind() != "event") continue;
      // The value of "when" is an index into the names its key row lists, so it must be in range,
      // and the event kind must have that key.
      const std::string_view when =
          entry.row->Find("when")->names[static_cast<std::size_t>(entry.Int("when"))];
      const std::string& source = entry.RefId("source");
      if (when == "never") continue;
      std::string message;
      if (source.empty()) {
        message.append("\"").append(when).append("\" needs a source");
        // A missing source is reported at "when", the key that asks for it. A source id that no
        // entry has gets no warning here, since CheckReferences reports it.
        Warn(&entry, "when", std::move(message));
      } else if (const LevelEntry* found = level_.FindId(source);
                 found && when == "death" && found->Kind() != "enemy") {
        message.append("\"death\" waits for an enemy, and \"").append(source).append("\" is a ");
        message.append(found->Kind());
        Warn(&entry, "source", std::move(message));
      }
    }
  }

  void CheckLevelObjects() {
    // Holds the first entry of each kind whose row is marked single. The tests below for spawn,
    // tutorial and camera therefore work only while those rows carry that mark.
    std::map<std::string_view, const LevelEntry*> singles;
    for (const LevelEntry& entry : level_.entries) {
      if (!entry.row->single) continue;
      auto [at, added] = singles.emplace(entry.Kind(), &entry);
      if (!added)
        Warn(&entry, "kind",
             "a level has one " + std::string(entry.Kind()) + "; " + at->second->Label() + " is used");
    }
    if (!singles.count("spawn"))
      Warn(nullptr, "objects", "no spawn entry: the player's lancer has nowhere to start");
    if (level_.isTutorial && !singles.count("tutorial")) {
      Warn(nullptr, "isTutorial", "isTutorial is true but no tutorial entry exists");
    }
    if (!level_.isTutorial && singles.count("tutorial")) {
      Warn(singles["tutorial"], "kind", "a tutorial entry without isTutorial is never shown");
    }
    if (level_.isBgScaleChange && !singles.count("camera")) {
      Warn(nullptr, "isBgScaleChange", "isBgScaleChange is true but no camera entry exists");
    }
    if (!level_.isBgScaleChange && singles.count("camera")) {
      Warn(singles["camera"], "kind", "a camera entry without isBgScaleChange is ignored");
    }
    if (level_.isChangeComParticlePos && !level_.isBgScaleChange) {
      Warn(nullptr, "isChangeComParticlePos", "isChangeComParticlePos works only with isBgScaleChange");
    }
  }

  // Compares the level's EnemyCounter with the deaths that can happen. Two enemies and one duelled
  // lancer make 3: a counter of 4 is never used up, and a counter of 2 ends the level with one
  // still alive.
  void CheckCounter() {
    int enemies = 0;
    int lancers = 0;
    for (const LevelEntry& entry : level_.entries) {
      if (entry.row->counting == Counting::kAlways) ++enemies;
      if (entry.row->counting == Counting::kWhenDuelled) {
        if (Duelled(entry)) {
          ++lancers;
        } else {
          // The empty key names no field, so the warning points at the entry itself.
          Warn(&entry, "", "no duel trigger names this computer lancer, so it cannot die");
        }
      }
    }
    const int deaths = enemies + lancers;
    if (level_.EnemyCounter != deaths) {
      Warn(nullptr, "EnemyCounter",
           "EnemyCounter is " + std::to_string(level_.EnemyCounter) + " but " + std::to_string(deaths) +
               " deaths can happen (" + std::to_string(enemies) + " enemies, " + std::to_string(lancers) +
               " computer lancers with a duel trigger)" +
               (level_.EnemyCounter > deaths ? ": the level cannot be won" : ": the level ends early"));
    }
  }

  bool Duelled(const LevelEntry& lancer) const { return IsDuelled(level_, lancer); }

  void CheckPlacement() {
    const PlayArea area = VisibleArea(CameraPosition(level_));
    // VisibleArea returns an empty area when the plane is not ahead of the camera. Going on would
    // report nearly every entry as out of view; the overlap check is skipped too.
    if (area.min == area.max) {
      Warn(nullptr, "isBgScaleChange",
           "the camera is not in front of the play plane (z " + Number(kPlayPlaneZ) + ")");
      return;
    }
    std::vector<std::pair<const LevelEntry*, Footprint>> solids;
    for (const LevelEntry& entry : level_.entries) {
      if (entry.Kind() == "camera") continue;
      const Footprint footprint = FootprintOf(entry);
      // A solid may run past the screen's edge; anything else must be seen to be played.
      const bool seen = entry.row->solid ? Touches(area, footprint) : Inside(area, footprint.centre);
      if (!seen) {
        Warn(&entry, "x",
             "at (" + Number(entry.position.x) + ", " + Number(entry.position.y) +
                 "), outside the play area x " + Number(area.min.x) + " to " + Number(area.max.x) + ", y " +
                 Number(area.min.y) + " to " + Number(area.max.y));
      }
      if (entry.row->solid) solids.emplace_back(&entry, footprint);
    }
    // One line per pair would be millions of lines for a heap of walls: the first ones, then a count.
    std::size_t overlaps = 0;
    // Visits each pair once. The later entry gets the warning and names the earlier one.
    for (std::size_t i = 0; i < solids.size(); ++i) {
      for (std::size_t j = i + 1; j < solids.size(); ++j) {
        const LevelEntry& a = *solids[i].first;
        const LevelEntry& b = *solids[j].first;
        // Solids whose depth ranges do not overlap cannot collide. With depths of 1 each at z 0
        // and z 1, 1 * 2 >= 1 + 1 holds, so ones that just touch are skipped.
        if (std::abs(a.position.z - b.position.z) * 2 >= a.size.z + b.size.z) continue;
        const float depth = Penetration(solids[i].second, solids[j].second);
        if (depth <= kOverlapTolerance) continue;
        // Counting goes on past the limit so that the summary is exact: 25 overlaps give 20
        // warnings and a line saying 5 more.
        if (++overlaps <= kMostOverlapsShown) Warn(&b, "x", "overlaps " + a.Label() + " by " + Number(depth));
      }
    }
    if (overlaps > kMostOverlapsShown) {
      Warn(nullptr, "objects",
           std::to_string(overlaps - kMostOverlapsShown) + " more overlaps between solids than the " +
               std::to_string(kMostOverlapsShown) + " shown");
    }
  }

  // The spear flies in the play plane: an enemy whose depth does not reach it can never be killed, and
  // a lancer placed off it swings where nothing is. (Scenery may lie at other depths.)
  void CheckPlayPlane() {
    for (const LevelEntry& entry : level_.entries) {
      const bool lancer = entry.Kind() == "spawn" || entry.Kind() == "ai_lancer";
      if (!lancer && entry.row->counting == Counting::kNever) continue;
      const float off = std::abs(entry.position.z - kPlayPlaneZ);
      // Doubling the offset compares it with the full depth. An enemy 1 deep passes at 0.4 off the
      // plane (0.8 < 1) and is reported at 0.6 (1.2). A flat one counts as 0.1 deep, so it must be
      // less than 0.05 off.
      if (off * 2 < std::max(entry.size.z, kPlaneSlack)) continue;
      Warn(&entry, "z",
           "at z " + Number(entry.position.z) + ", off the play plane (z " + Number(kPlayPlaneZ) +
               ") by more " + "than half its depth: " +
               (lancer ? "the lancer would swing where nothing is"
                       : "the spear never reaches it, so the level cannot be won"));
    }
  }

  // A lancer starts stuck by one end in a surface it can be stuck in: a wall, a mirror or metal. The
  // player's lancer may be stuck by either end (its template decides); a computer lancer by the end its
  // entry names.
  void CheckStuckEnds() {
    // Surfaces are collected first because a lancer may come before its wall in the file.
    std::vector<Footprint> surfaces;
    for (const LevelEntry& entry : level_.entries) {
      const std::string_view kind = entry.Kind();
      if (kind == "wall" || kind == "mirror" || kind == "metal") surfaces.push_back(FootprintOf(entry));
    }
    for (const LevelEntry& entry : level_.entries) {
      if (entry.Kind() != "spawn" && entry.Kind() != "ai_lancer") continue;
      const Footprint lancer = FootprintOf(entry);
      // From the centre to the top end, following the rotation: an upright lancer 2 tall at (0, 0)
      // has its ends at (0, 1) and (0, -1).
      const glm::vec2 up = lancer.axes[1] * lancer.half.y;
      // 0 is the top end, 1 the bottom, and 2 stands for either; with 2 both ends are tried below
      // and one touching is enough.
      const int face = entry.Kind() == "ai_lancer" ? entry.Int("currentStuckFace") : 2;
      std::vector<glm::vec2> ends;
      if (face != 1) ends.push_back(lancer.centre + up);  // top
      if (face != 0) ends.push_back(lancer.centre - up);  // bottom
      bool stuck = false;
      for (const Footprint& surface : surfaces) {
        // An end buried inside a surface has distance 0 and so counts as stuck. Only x and y are
        // compared, not depth.
        for (glm::vec2 end : ends) stuck = stuck || Distance(surface, end) <= kStuckDistance;
      }
      if (!stuck) {
        Warn(&entry, "y",
             std::string(face == 0   ? "the top end"
                         : face == 1 ? "the bottom end"
                                     : "neither end") +
                 (face == 2 ? " touches" : " does not touch") + " a wall, mirror or metal surface");
      }
    }
  }

  const LevelFile& level_;
  std::vector<LevelIssue> issues_;
};

}  // namespace

// Without the isBgScaleChange flag a camera entry has no effect. With several camera entries the
// first one counts, as CheckLevelObjects tells the designer.
glm::vec3 CameraPosition(const LevelFile& level) {
  if (level.isBgScaleChange) {
    for (const LevelEntry& entry : level.entries) {
      if (entry.Kind() == "camera") return entry.position;
    }
  }
  return kDefaultCameraPosition;
}

PlayArea VisibleArea(glm::vec3 camera) {
  const float distance = kPlayPlaneZ - camera.z;
  // Written as a negated test so that a NaN distance also ends here. The empty area, with min
  // equal to max, is the sign CheckPlacement tests for.
  if (!(distance > 0)) return {{camera.x, camera.y}, {camera.x, camera.y}};
  // Half the field of view spans half the height: with 60 degrees and a distance of 10, that is 10
  // * tan(30°), about 5.77. The aspect ratio then gives the half width.
  const float halfHeight = distance * std::tan(glm::radians(kCameraFieldOfView / 2));
  const glm::vec2 half{halfHeight * kScreenAspect, halfHeight};
  return {glm::vec2(camera.x, camera.y) - half, glm::vec2(camera.x, camera.y) + half};
}

// Counts by the same rule as CheckCounter but without warnings; a change to what counts as a death
// must be made in both.
int CountedDeaths(const LevelFile& level) {
  int deaths = 0;
  for (const LevelEntry& entry : level.entries) {
    if (entry.row->counting == Counting::kAlways) ++deaths;
    if (entry.row->counting == Counting::kWhenDuelled && IsDuelled(level, entry)) ++deaths;
  }
  return deaths;
}

std::vector<LevelIssue> CheckLevel(const LevelFile& level) {
  return Checker(level).Run();
}

LevelReport CheckLevelFile(const std::filesystem::path& file) {
  LevelReport report;
  report.file = file;
  LevelRead read = ReadLevel(file);
  report.issues = std::move(read.issues);
  // An unreadable file keeps the reader's issues and gets its own status, apart from a file that
  // was read but has problems.
  if (read.unreadable) {
    report.status = LevelReport::Status::kUnreadable;
    return report;
  }
  // The reader may give issues and no level; then there is nothing to check and only its issues
  // are reported.
  if (read.level) {
    std::vector<LevelIssue> warnings = CheckLevel(*read.level);
    report.issues.insert(report.issues.end(), warnings.begin(), warnings.end());
  }
  // One warning is enough for kProblems; severity plays no part here.
  report.status = report.issues.empty() ? LevelReport::Status::kClean : LevelReport::Status::kProblems;
  return report;
}

}  // namespace lancer::content
