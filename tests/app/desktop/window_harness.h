#pragma once
// What a test needs to play `lancer play` through its real window: a virtual X display of its own, the
// game as a child process on it, and a pointer moved through XTest as a finger would move it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace lancer::desktop::testing {

/// An Xvfb server on a display number it chose itself (-displayfd), stopped with the object.
class VirtualDisplay {
 public:
  /// None, with the reason in `why`, when Xvfb is missing or does not come up within 10 s.
  static std::unique_ptr<VirtualDisplay> Start(glm::ivec2 size, std::string& why);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  /// ":N", for DISPLAY.
  const std::string& Name() const { return name_; }

 private:
  VirtualDisplay(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}
  pid_t pid_;
  std::string name_;
};

/// A child process with its own environment additions, output into a log file and working folder.
class ChildProcess {
 public:
  struct Def {
    std::vector<std::string> argv;
    std::vector<std::string> env;  // "NAME=value", added to this process's environment
    std::filesystem::path workDir;
    std::filesystem::path log;  // stdout and stderr
  };
  /// None, with the reason in `why`, when it cannot be started.
  static std::unique_ptr<ChildProcess> Start(const Def& def, std::string& why);
  /// Stops it (SIGTERM, then SIGKILL after 5 s) if it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// Whether it still runs; once it has ended, its exit status is in `status` (-1 for a signal).
  bool Running(int* status = nullptr);
  /// SIGTERM (SDL turns it into a quit event) and waits up to `wait`; its exit status, -1 if killed.
  int Stop(std::chrono::milliseconds wait = std::chrono::milliseconds(5000));

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  bool ended_ = false;
  int status_ = 0;
};

/// What the pointer did while a button was held: the finger's path as the window received it.
struct DragRecord {
  double seconds = 0;              // press to release
  double length = 0;               // window pixels along the path
  double maxStep = 0;              // largest move in one 1/60 s tick, window pixels
  double maxSpeed = 0;             // window pixels per second over the fastest 0.1 s
  glm::dvec2 min{1e9}, max{-1e9};  // bounding box of the path, window pixels
  bool leftWindow = false;         // a move was asked for outside the window (and refused)
  glm::dvec2 pressedAt{0}, releasedAt{0};
};

/// The pointer of the display, inside the game's window, moved by XTest. Ticks of 1/60 s are the
/// caller's clock: `Tick` sleeps to the next one.
class Finger {
 public:
  /// Waits up to `wait` for a mapped top-level window titled `title`. None, with the reason in `why`.
  static std::unique_ptr<Finger> Attach(const std::string& display, const std::string& title,
                                        std::chrono::milliseconds wait, std::string& why);
  ~Finger();
  Finger(const Finger&) = delete;
  Finger& operator=(const Finger&) = delete;

  glm::ivec2 WindowSize() const { return size_; }
  /// Moves the pointer to `at` (window pixels); while pressed, recorded as part of the drag. A point
  /// outside the window is refused (the move does not happen) and marked on the drag.
  void MoveTo(glm::dvec2 at);
  void Press();
  void Release();
  bool Pressed() const { return pressed_; }
  glm::dvec2 Position() const { return position_; }
  /// Taps a key by its X keysym name ("F12").
  void Key(const char* name);
  /// Takes the keyboard focus from the window, or gives it to the window, as a window manager does
  /// when the player clicks elsewhere and then back on the game.
  void Unfocus();
  void Focus();
  /// Sleeps until the next 1/60 s tick.
  void Tick();
  /// The drags so far, one per press.
  const std::vector<DragRecord>& Drags() const { return drags_; }

 private:
  struct Sample {
    std::chrono::steady_clock::time_point at;
    glm::dvec2 position;
  };
  Finger() = default;
  void Send(glm::ivec2 screen);

  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
  glm::ivec2 origin_{0};  // the window's top left on the screen
  glm::ivec2 size_{0};
  glm::dvec2 position_{0};
  glm::ivec2 sent_{-1};
  bool pressed_ = false;
  std::chrono::steady_clock::time_point nextTick_;
  std::chrono::steady_clock::time_point pressTime_;
  std::vector<Sample> recent_;  // the drag's last 0.1 s
  std::vector<DragRecord> drags_;
};

}  // namespace lancer::desktop::testing
