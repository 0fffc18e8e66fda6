/*
 * Runs programs as child processes on a private Xvfb display and plays a window there with XTest
 * pointer and key events, measuring each drag as it goes. The display comes first, then a child
 * whose environment names it, then a finger that waits for the child's window. Both process
 * classes fork, and collect the exit status through one polling wait. Moves, presses and releases
 * share the last pixel sent, so a press lands wherever the latest accepted move left the pointer.
 */
#include "window_harness.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <glm/geometric.hpp>

namespace lancer::desktop::testing {
namespace {

using Clock = std::chrono::steady_clock;
// 1/60 s is 16666.67 us, rounded up to whole microseconds.
constexpr auto kTick = std::chrono::microseconds(16667);

// The result points into `strings`, which must outlive it unchanged. The closing null is how exec
// finds the end of the list.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Waits for `pid` to end for up to `wait`; its status, or nullopt-like false when it still runs.
bool WaitFor(pid_t pid, std::chrono::milliseconds wait, int& status) {
  const auto end = Clock::now() + wait;
  while (true) {
    int raw = 0;
    // WNOHANG returns 0 while the child runs, so a `wait` of zero makes this a single check
    // without sleeping.
    const pid_t done = waitpid(pid, &raw, WNOHANG);
    if (done == pid) {
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      return true;
    }
    // waitpid fails when there is no such child left to collect; that counts as ended, or the loop
    // would spin until the deadline.
    if (done < 0) {
      status = -1;
      return true;
    }
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The top-level window titled `title` under `root`, or 0. Without a window manager SDL's window is a
// child of the root itself.
Window FindWindow(Display* display, Window root, const std::string& title) {
  Window rootReturn = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      XWindowAttributes attributes;
      // Viewable means mapped along with all its ancestors; a window that is created but not yet
      // shown is passed over and found by a later search.
      if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
      XFree(name);
    }
    if (!found) found = FindWindow(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::Start(glm::ivec2 size, std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    why = std::string("fork: ") + std::strerror(errno);
    return nullptr;
  }
  if (pid == 0) {
    close(fds[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    // The descriptor number works in Xvfb because fork copies the descriptor and pipe sets no
    // close-on-exec. With -noreset the server keeps its state when its last client leaves.
    std::vector<std::string> args = {
        "Xvfb",      "-displayfd", std::to_string(fds[1]),
        "-screen",   "0",          std::to_string(size.x) + "x" + std::to_string(size.y) + "x24",
        "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv = CStrings(args);
    execvp("Xvfb", argv.data());
    // _exit skips the exit handlers and stdio buffers copied from the parent. 127 is the status
    // the parent reads as not installed.
    _exit(127);
  }
  // With the parent's copy of the write end closed, read reports end of file as soon as the child
  // dies, instead of the loop waiting out its 10 s.
  close(fds[1]);
  // Xvfb writes the display number it took, then a newline, once it accepts clients.
  std::string number;
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end) {
    pollfd readable{fds[0], POLLIN, 0};
    if (poll(&readable, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fds[0], &c, 1) != 1) break;  // Xvfb ended
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    kill(pid, SIGKILL);
    int status = 0;
    WaitFor(pid, std::chrono::milliseconds(2000), status);
    why = status == 127 ? "Xvfb is not installed" : "Xvfb did not start";
    return nullptr;
  }
  return std::unique_ptr<VirtualDisplay>(new VirtualDisplay(pid, ":" + number));
}

VirtualDisplay::~VirtualDisplay() {
  kill(pid_, SIGTERM);
  int status = 0;
  if (!WaitFor(pid_, std::chrono::milliseconds(3000), status)) {
    kill(pid_, SIGKILL);
    WaitFor(pid_, std::chrono::milliseconds(3000), status);
  }
}

// Success here means only that the fork worked. A failed chdir shows up later as exit status 126,
// a failed exec as 127.
std::unique_ptr<ChildProcess> ChildProcess::Start(const Def& def, std::string& why) {
  const pid_t pid = fork();
  if (pid < 0) {
    why = std::string("fork: ") + std::strerror(errno);
    return nullptr;
  }
  if (pid == 0) {
    // Opened before chdir, so a relative log path starts from the parent's folder, while a
    // relative argv[0] is resolved in `workDir`.
    const int log = open(def.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
    }
    if (!def.workDir.empty() && chdir(def.workDir.c_str()) != 0) _exit(126);
    std::vector<std::string> env = def.env;
    // putenv keeps the pointer rather than a copy, so `env` has to stay alive until execv.
    for (std::string& entry : env) putenv(entry.data());
    std::vector<std::string> args = def.argv;
    std::vector<char*> argv = CStrings(args);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

ChildProcess::~ChildProcess() {
  if (!ended_) Stop();
}

bool ChildProcess::Running(int* status) {
  // Once the child is collected its pid is no longer ours, so `ended_` prevents a second wait,
  // which would replace the real status with -1.
  if (!ended_) ended_ = WaitFor(pid_, std::chrono::milliseconds(0), status_);
  if (ended_ && status) *status = status_;
  return !ended_;
}

int ChildProcess::Stop(std::chrono::milliseconds wait) {
  if (ended_) return status_;
  kill(pid_, SIGTERM);
  if (!WaitFor(pid_, wait, status_)) {
    kill(pid_, SIGKILL);
    WaitFor(pid_, std::chrono::milliseconds(5000), status_);
    // Set even if the child exited by itself just before SIGKILL, or if the second wait ran out.
    status_ = -1;
  }
  ended_ = true;
  return status_;
}

std::unique_ptr<Finger> Finger::Attach(const std::string& display, const std::string& title,
                                       std::chrono::milliseconds wait, std::string& why) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) {
    why = "cannot open the display " + display;
    return nullptr;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(x, &event, &error, &major, &minor)) {
    XCloseDisplay(x);
    why = "the display has no XTest extension";
    return nullptr;
  }
  std::unique_ptr<Finger> finger(new Finger());
  // From here the finger owns the connection, so the early return below closes it through the
  // destructor.
  finger->display_ = x;
  const Window root = DefaultRootWindow(x);
  const auto end = Clock::now() + wait;
  while (!(finger->window_ = FindWindow(x, root, title))) {
    if (Clock::now() >= end) {
      why = "no window \"" + title + "\" appeared";
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(x, finger->window_, &attributes);
  Window child = 0;
  // XTest moves take screen coordinates, so the window's corner is needed as an offset. It is read
  // once: the window must keep its place and size afterwards.
  XTranslateCoordinates(x, finger->window_, root, 0, 0, &finger->origin_.x, &finger->origin_.y, &child);
  finger->size_ = {attributes.width, attributes.height};
  finger->nextTick_ = Clock::now();
  return finger;
}

Finger::~Finger() {
  // The button has to go up while the connection is still open.
  if (pressed_) Release();
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

void Finger::Send(glm::ivec2 at) {
  if (at == sent_) return;
  Display* x = static_cast<Display*>(display_);
  // The -1 means the pointer's current screen; the last argument is a delay, and CurrentTime is 0.
  // With the origin at (90, 120), window pixel (10, 20) goes out as (100, 140).
  XTestFakeMotionEvent(x, -1, origin_.x + at.x, origin_.y + at.y, CurrentTime);
  XFlush(x);
  sent_ = at;
}

void Finger::MoveTo(glm::dvec2 at) {
  // The rounded pixel decides what is inside: in a window 540 wide, 539.4 becomes 539 and is
  // accepted, 539.5 becomes 540 and is refused.
  const glm::ivec2 pixel{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
  const bool inside = pixel.x >= 0 && pixel.y >= 0 && pixel.x < size_.x && pixel.y < size_.y;
  if (!inside) {
    if (pressed_) drags_.back().leftWindow = true;
    return;
  }
  // Read before Send overwrites it. Steps are measured between whole pixels sent, so a move that
  // rounds to the same pixel adds no length.
  const glm::dvec2 before = glm::dvec2(sent_);
  position_ = at;
  Send(pixel);
  if (!pressed_) return;
  DragRecord& drag = drags_.back();
  const glm::dvec2 now = glm::dvec2(pixel);
  const double step = glm::distance(before, now);
  drag.length += step;
  drag.maxStep = std::max(drag.maxStep, step);
  drag.min = glm::min(drag.min, now);
  drag.max = glm::max(drag.max, now);
  const Clock::time_point t = Clock::now();
  recent_.push_back({t, now});
  // Keeps one sample at least 100 ms old as the start of the span. With samples at 0, 40, 90, 130
  // and 150 ms, the one at 0 goes and 40 becomes the front.
  while (recent_.size() > 2 && t - recent_[1].at >= std::chrono::milliseconds(100))
    recent_.erase(recent_.begin());
  double path = 0;
  for (std::size_t i = 1; i < recent_.size(); ++i)
    path += glm::distance(recent_[i - 1].position, recent_[i].position);
  // Over at least 0.1 s, so a single step's timing jitter does not read as speed.
  const double seconds = std::max(0.1, std::chrono::duration<double>(t - recent_.front().at).count());
  // A first move of 10 px, 17 ms after the press, counts as 10 / 0.1 = 100 px/s, not about 590.
  drag.maxSpeed = std::max(drag.maxSpeed, path / seconds);
}

void Finger::Press() {
  if (pressed_) return;
  Display* x = static_cast<Display*>(display_);
  XTestFakeButtonEvent(x, 1, True, CurrentTime);
  XFlush(x);
  pressed_ = true;
  pressTime_ = Clock::now();
  DragRecord drag;
  drag.pressedAt = glm::dvec2(sent_);
  // The box starts at the press point, so a press without a move still has a valid box of zero
  // size.
  drag.min = drag.max = drag.pressedAt;
  drags_.push_back(drag);
  recent_ = {{pressTime_, drag.pressedAt}};
}

void Finger::Release() {
  if (!pressed_) return;
  Display* x = static_cast<Display*>(display_);
  XTestFakeButtonEvent(x, 1, False, CurrentTime);
  XFlush(x);
  pressed_ = false;
  drags_.back().releasedAt = glm::dvec2(sent_);
  drags_.back().seconds = std::chrono::duration<double>(Clock::now() - pressTime_).count();
}

void Finger::Key(const char* name) {
  Display* x = static_cast<Display*>(display_);
  const KeyCode code = XKeysymToKeycode(x, XStringToKeysym(name));
  // A key this display's keyboard lacks is skipped without telling the caller.
  if (code == 0) return;
  XTestFakeKeyEvent(x, code, True, CurrentTime);
  XTestFakeKeyEvent(x, code, False, CurrentTime);
  XFlush(x);
}

void Finger::Unfocus() {
  Display* x = static_cast<Display*>(display_);
  // With the focus on None the server discards key events until a new focus is set.
  XSetInputFocus(x, None, RevertToNone, CurrentTime);
  XFlush(x);
}

void Finger::Focus() {
  Display* x = static_cast<Display*>(display_);
  XSetInputFocus(x, window_, RevertToNone, CurrentTime);
  XFlush(x);
}

void Finger::Tick() {
  // Counts from the previous deadline, not from now, so the caller's own work does not stretch the
  // tick: after 5 ms of work the sleep is about 11.7 ms.
  nextTick_ += kTick;
  const auto now = Clock::now();
  // A tick missed by far (a stalled machine) is not made up for with a burst of moves.
  if (nextTick_ < now - kTick) nextTick_ = now;
  std::this_thread::sleep_until(nextTick_);
}

}  // namespace lancer::desktop::testing
