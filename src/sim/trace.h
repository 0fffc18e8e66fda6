#pragma once
// The run trace: every event of a scenario run (service records, log lines, store writes, panel changes,
// scene loads, the scenario's own steps) stamped with the scenario's clocks and put in one time order,
// the same for every run of the same scenario and seed.

#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace lancer::engine {
class World;
}
namespace lancer::services {
class ServiceHub;
struct ServiceRecord;
}  // namespace lancer::services

namespace lancer::sim {

/// One line of the trace.
struct TraceEvent {
  /// Game and real seconds and the frame, counted from the scenario's start across restarts.
  double game = 0;
  double real = 0;
  std::int64_t frame = 0;
  /// 1 for the first launch of the app, 2 after the first restart...
  int launch = 1;
  std::string source;
  std::string kind;
  nlohmann::json fields = nlohmann::json::object();
  /// Raised on a worker thread (an SDK callback thread) rather than the main thread.
  bool worker = false;

  /// The line as written to trace.jsonl (without the newline): one JSON object with the keys in the
  /// order above, "thread": "worker" for worker events, times rounded to the microsecond. Always valid
  /// UTF-8: invalid bytes in a text are written as U+FFFD and the line gets "utf8Replaced": true.
  std::string ToLine() const;
  /// The same line (without the newline) appended to `out`.
  void AppendLine(std::string& out) const;
};

/// Writes trace lines to a stream through one reused buffer, with no JSON value or string built per line.
/// Main thread (a Trace consumer).
class TraceLineWriter {
 public:
  explicit TraceLineWriter(std::ostream& out);
  /// Flushes what is buffered.
  ~TraceLineWriter();
  TraceLineWriter(const TraceLineWriter&) = delete;
  TraceLineWriter& operator=(const TraceLineWriter&) = delete;

  void Write(const TraceEvent& event);
  void Flush();

 private:
  std::ostream& out_;
  std::string buffer_;
};

/// Collects events from any thread and hands them on, frame by frame, in their final order.
///
/// Order: a frame's main-thread events in the order they happened, with the events raised on worker
/// threads by that frame's service pass placed right after the pass, grouped by thread (groups in the
/// order of their first event's source and kind). A frame is handed on once the next frame's service pass
/// has waited for that frame's workers, so nothing can join it afterwards.
class Trace {
 public:
  using Consumer = std::function<void(const TraceEvent&)>;

  /// Calls every consumer with each event, in order, on the main thread. Consumers must not add events.
  explicit Trace(std::vector<Consumer> consumers);
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  /// A new launch's world exists. Main thread. Offsets are the scenario's clocks at the world's start.
  void BeginLaunch(engine::World& world, services::ServiceHub& hub, int launch, double realOffset,
                   double gameOffset, std::int64_t frameOffset);
  /// The world is about to be destroyed: main-thread events of its teardown still count as its last
  /// frame. Main thread.
  void EndingLaunch();
  /// The world is gone (its workers joined): hands on every frame still open. Main thread.
  void EndLaunch();

  /// An event now. Any thread; on a worker thread its time is the service pass that started the worker.
  void Add(std::string source, std::string kind, nlohmann::json fields = nlohmann::json::object());
  /// A service record (stamped by the hub's clock).
  void AddRecord(const services::ServiceRecord& record);

  /// The service pass of the current frame is over. Main thread, once per frame.
  void MarkServicePass();
  /// The current frame has finished; hands on the frames whose workers are known to be done. Main thread.
  void FrameDone();

 private:
  struct Stamp {
    std::int64_t worldFrame = 0;
    double worldReal = 0;
    double worldGame = 0;
  };
  struct OpenFrame {
    Stamp stamp;
    std::vector<TraceEvent> main;
    std::size_t passEnd = 0;  // events of main before this index happened before the pass was over
    bool passMarked = false;
  };
  struct WorkerEvent {
    double worldReal = 0;
    std::uint64_t thread = 0;
    std::uint64_t order = 0;
    TraceEvent event;
  };

  void AddMain(TraceEvent event);
  void AddWorker(double worldReal, TraceEvent event);
  OpenFrame& FrameFor(const Stamp& stamp);
  /// Takes the open frames with worldFrame <= `lastFrame` out, in final order; caller holds mutex_.
  std::vector<TraceEvent> Close(std::int64_t lastFrame);
  /// Calls the consumers; main thread, without mutex_ (a consumer may be slow).
  void HandOn(const std::vector<TraceEvent>& ready);

  std::vector<Consumer> consumers_;
  std::thread::id mainThread_;
  mutable std::mutex mutex_;  // guards everything below
  engine::World* world_ = nullptr;
  services::ServiceHub* hub_ = nullptr;
  int launch_ = 0;
  double realOffset_ = 0;
  double gameOffset_ = 0;
  std::int64_t frameOffset_ = 0;
  Stamp last_;
  bool ending_ = false;
  std::vector<OpenFrame> open_;
  std::vector<WorkerEvent> workers_;
  std::uint64_t workerOrder_ = 0;
};

}  // namespace lancer::sim
