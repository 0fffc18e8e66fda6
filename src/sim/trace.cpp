#include "sim/trace.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>

#include "platform/engine/world.h"
#include "platform/json/utf8_dump.h"
#include "platform/services/service_hub.h"

namespace lancer::sim {
namespace {

// Threads are told apart by a serial of their own: the system may hand a finished worker's id to the
// next one.
std::atomic<std::uint64_t> gThreadSerial{0};
thread_local const std::uint64_t tThreadSerial = ++gThreadSerial;

constexpr std::size_t kFlushBytes = 64 * 1024;

// Appends JSON without building a value per field: numbers and short texts are written directly, the
// fields object through one serializer writing into `out`.
void AppendNumber(std::string& out, double value) {
  char text[32];
  // Fixed notation where JSON's writer uses it (the trace's times), so lines read the same as before.
  const double size = std::abs(value);
  const bool fixed = value == 0 || (size >= 1e-5 && size < 1e15);
  const auto [end, error] = fixed ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
                                  : std::to_chars(text, text + sizeof text, value);
  out.append(text, end);
  // JSON's writer marks whole doubles as such ("150.0"), and readers of the trace rely on the type.
  if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'n' || c == 'i'; }) == end)
    out += ".0";
}

void AppendInteger(std::string& out, std::int64_t value) {
  char text[24];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  out.append(text, end);
}

// Texts JSON's writer leaves as they are.
bool IsPlain(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f && c != '"' &&
           c != '\\';
  });
}

// A time rounded to the microsecond, written as AppendNumber writes it. With at most 15 digits the count
// of microseconds is already the shortest text that reads back as the rounded time, so it is written
// straight from the integer.
void AppendMicros(std::string& out, double seconds) {
  const double micros = std::round(seconds * 1e6);
  if (!(micros >= 10 && micros < 1e15)) {
    AppendNumber(out, micros / 1e6);
    return;
  }
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(micros));
  const std::ptrdiff_t length = end - digits;
  if (length > 6) {
    out.append(digits, static_cast<std::size_t>(length - 6));
  } else {
    out += '0';
  }
  out += '.';
  const std::ptrdiff_t fraction = std::max<std::ptrdiff_t>(length - 6, 0);
  out.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(6 - length, 0)), '0');
  const char* last = end;
  while (last > digits + fraction && last[-1] == '0') --last;
  if (last == digits + fraction && length >= 6) {
    out += '0';  // a whole number of seconds: "150.0"
    return;
  }
  out.append(digits + fraction, static_cast<std::size_t>(last - (digits + fraction)));
}

// Both return whether bytes that are not UTF-8 had to be replaced.
bool AppendText(std::string& out, const std::string& text) {
  const bool plain = IsPlain(text);
  if (!plain) {
    bool replaced = false;
    out += json::DumpUtf8(text, -1, &replaced);
    return replaced;
  }
  out += '"';
  out += text;
  out += '"';
  return false;
}

// Writes `value` as JSON's own writer does (no spaces), as long as every text in it needs no escaping;
// false, with part written, on the first that does.
bool AppendPlainJson(std::string& out, const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      out.append("null");
      return true;
    case nlohmann::json::value_t::boolean:
      out.append(value.get_ref<const nlohmann::json::boolean_t&>() ? "true" : "false");
      return true;
    case nlohmann::json::value_t::number_integer:
      AppendInteger(out, value.get_ref<const nlohmann::json::number_integer_t&>());
      return true;
    case nlohmann::json::value_t::number_unsigned: {
      char text[24];
      const auto [end, error] =
          std::to_chars(text, text + sizeof text, value.get_ref<const nlohmann::json::number_unsigned_t&>());
      out.append(text, end);
      return true;
    }
    case nlohmann::json::value_t::number_float: {
      const double number = value.get_ref<const nlohmann::json::number_float_t&>();
      if (!std::isfinite(number)) {
        out.append("null");
        return true;
      }
      char text[64];
      char* end = nlohmann::detail::to_chars(text, text + sizeof text, number);
      out.append(text, static_cast<std::size_t>(end - text));
      return true;
    }
    case nlohmann::json::value_t::string: {
      const auto& text = value.get_ref<const nlohmann::json::string_t&>();
      if (!IsPlain(text)) return false;
      out += '"';
      out.append(text);
      out += '"';
      return true;
    }
    case nlohmann::json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.get_ref<const nlohmann::json::object_t&>()) {
        if (!first) out += ',';
        first = false;
        if (!IsPlain(key)) return false;
        out += '"';
        out.append(key);
        out.append("\":");
        if (!AppendPlainJson(out, item)) return false;
      }
      out += '}';
      return true;
    }
    case nlohmann::json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value.get_ref<const nlohmann::json::array_t&>()) {
        if (!first) out += ',';
        first = false;
        if (!AppendPlainJson(out, item)) return false;
      }
      out += ']';
      return true;
    }
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
      return false;
  }
  return false;
}

bool AppendJson(std::string& out, const nlohmann::json& value) {
  // Most fields are plain: written without a serializer (whose set-up costs more than the line).
  const std::size_t start = out.size();
  if (AppendPlainJson(out, value)) return false;
  out.resize(start);
  using Serializer = nlohmann::detail::serializer<nlohmann::json>;
  const std::size_t mark = out.size();
  try {
    Serializer serializer(nlohmann::detail::output_adapter<char, std::string>(out), ' ');
    serializer.dump(value, false, false, 0);
    return false;
  } catch (const nlohmann::json::type_error&) {
    // Invalid UTF-8 somewhere in the value: written again with the bad bytes replaced.
    out.resize(mark);
    bool replaced = false;
    out += json::DumpUtf8(value, -1, &replaced);
    return replaced;
  }
}

}  // namespace

std::string TraceEvent::ToLine() const {
  std::string line;
  AppendLine(line);
  return line;
}

void TraceEvent::AppendLine(std::string& out) const {
  out += "{\"game\":";
  AppendMicros(out, game);
  out += ",\"real\":";
  AppendMicros(out, real);
  out += ",\"frame\":";
  AppendInteger(out, frame);
  out += ",\"launch\":";
  AppendInteger(out, launch);
  out += ",\"source\":";
  bool replaced = AppendText(out, source);
  out += ",\"kind\":";
  replaced = AppendText(out, kind) || replaced;
  out += ",\"fields\":";
  replaced = AppendJson(out, fields) || replaced;
  if (worker) out += ",\"thread\":\"worker\"";
  if (replaced) out += ",\"utf8Replaced\":true";
  out += '}';
}

TraceLineWriter::TraceLineWriter(std::ostream& out) : out_(out) {
  buffer_.reserve(kFlushBytes * 2);
}

TraceLineWriter::~TraceLineWriter() {
  Flush();
}

void TraceLineWriter::Write(const TraceEvent& event) {
  event.AppendLine(buffer_);
  buffer_ += '\n';
  if (buffer_.size() >= kFlushBytes) Flush();
}

void TraceLineWriter::Flush() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

Trace::Trace(std::vector<Consumer> consumers)
    : consumers_(std::move(consumers)), mainThread_(std::this_thread::get_id()) {}

void Trace::BeginLaunch(engine::World& world, services::ServiceHub& hub, int launch, double realOffset,
                        double gameOffset, std::int64_t frameOffset) {
  // What happened between two launches belongs to the one that ended.
  std::vector<TraceEvent> ready;
  {
    std::lock_guard lock(mutex_);
    ready = Close(std::numeric_limits<std::int64_t>::max());
  }
  HandOn(ready);
  std::lock_guard lock(mutex_);
  world_ = &world;
  hub_ = &hub;
  launch_ = launch;
  realOffset_ = realOffset;
  gameOffset_ = gameOffset;
  frameOffset_ = frameOffset;
  last_ = {};
  ending_ = false;
}

void Trace::EndingLaunch() {
  std::lock_guard lock(mutex_);
  ending_ = true;
}

void Trace::EndLaunch() {
  std::vector<TraceEvent> ready;
  {
    std::lock_guard lock(mutex_);
    world_ = nullptr;
    hub_ = nullptr;
    ready = Close(last_.worldFrame);
    // Every worker has been joined by now; anything left over still belongs to this launch's end.
    for (WorkerEvent& worker : workers_) {
      worker.event.frame = last_.worldFrame + frameOffset_;
      worker.event.real = last_.worldReal + realOffset_;
      worker.event.game = last_.worldGame + gameOffset_;
      ready.push_back(std::move(worker.event));
    }
    workers_.clear();
  }
  HandOn(ready);
}

void Trace::HandOn(const std::vector<TraceEvent>& ready) {
  for (const TraceEvent& event : ready) {
    for (const Consumer& consumer : consumers_) consumer(event);
  }
}

void Trace::Add(std::string source, std::string kind, nlohmann::json fields) {
  TraceEvent event{0, 0, 0, 0, std::move(source), std::move(kind), std::move(fields), false};
  if (std::this_thread::get_id() == mainThread_) {
    AddMain(std::move(event));
    return;
  }
  services::ServiceHub* hub = nullptr;
  {
    std::lock_guard lock(mutex_);
    hub = hub_;
  }
  // Outside our lock: the hub's clock has a lock of its own.
  const double now = hub ? hub->Now() : -1;
  AddWorker(now, std::move(event));
}

void Trace::AddRecord(const services::ServiceRecord& record) {
  TraceEvent event{0, 0, 0, 0, record.service, record.kind, record.fields, false};
  if (std::this_thread::get_id() == mainThread_) {
    AddMain(std::move(event));
  } else {
    AddWorker(record.realTime, std::move(event));
  }
}

Trace::OpenFrame& Trace::FrameFor(const Stamp& stamp) {
  if (open_.empty() || open_.back().stamp.worldFrame != stamp.worldFrame) {
    open_.push_back({stamp, {}, 0, false});
  }
  return open_.back();
}

void Trace::AddMain(TraceEvent event) {
  std::lock_guard lock(mutex_);
  if (world_ && !ending_) {
    const engine::Time& time = world_->GetTime();
    last_ = {time.FrameCount(), time.RealTime(), time.GameTime()};
  }
  event.frame = last_.worldFrame + frameOffset_;
  event.real = last_.worldReal + realOffset_;
  event.game = last_.worldGame + gameOffset_;
  event.launch = launch_;
  FrameFor(last_).main.push_back(std::move(event));
}

void Trace::AddWorker(double worldReal, TraceEvent event) {
  std::lock_guard lock(mutex_);
  event.worker = true;
  event.launch = launch_;
  workers_.push_back(
      {worldReal < 0 ? last_.worldReal : worldReal, tThreadSerial, workerOrder_++, std::move(event)});
}

void Trace::MarkServicePass() {
  std::lock_guard lock(mutex_);
  if (!world_) return;
  const engine::Time& time = world_->GetTime();
  last_ = {time.FrameCount(), time.RealTime(), time.GameTime()};
  OpenFrame& frame = FrameFor(last_);
  frame.passEnd = frame.main.size();
  frame.passMarked = true;
}

void Trace::FrameDone() {
  std::vector<TraceEvent> ready;
  {
    std::lock_guard lock(mutex_);
    if (!world_) return;
    const engine::Time& time = world_->GetTime();
    last_ = {time.FrameCount(), time.RealTime(), time.GameTime()};
    FrameFor(last_);
    if (workers_.empty() && open_.size() == 2 && open_.front().main.empty()) {
      // The usual quiet frame: the previous one closes with nothing to hand on.
      std::swap(open_.front(), open_.back());
      open_.pop_back();
      return;
    }
    // This frame's pass waited for every worker the previous frames started.
    ready = Close(last_.worldFrame - 1);
  }
  HandOn(ready);
}

std::vector<TraceEvent> Trace::Close(std::int64_t lastFrame) {
  std::size_t closing = 0;
  while (closing < open_.size() && open_[closing].stamp.worldFrame <= lastFrame) ++closing;
  if (closing == 0) return {};
  const double closeReal = open_[closing - 1].stamp.worldReal;
  std::vector<TraceEvent> ready;
  if (std::none_of(workers_.begin(), workers_.end(),
                   [closeReal](const WorkerEvent& worker) { return worker.worldReal <= closeReal; })) {
    // No worker events to place: the frames' own events in order (most frames have none).
    for (std::size_t f = 0; f < closing; ++f) {
      for (TraceEvent& event : open_[f].main) ready.push_back(std::move(event));
    }
    open_.erase(open_.begin(), open_.begin() + static_cast<std::ptrdiff_t>(closing));
    return ready;
  }

  // Worker events of the closing frames, by frame.
  std::vector<WorkerEvent> mine;
  std::vector<WorkerEvent> rest;
  for (WorkerEvent& worker : workers_) {
    (worker.worldReal <= closeReal ? mine : rest).push_back(std::move(worker));
  }
  workers_ = std::move(rest);

  for (std::size_t f = 0; f < closing; ++f) {
    OpenFrame& frame = open_[f];
    const bool lastClosing = f + 1 == closing;
    const double nextReal = lastClosing ? closeReal : open_[f + 1].stamp.worldReal;
    // Workers stamped with this frame's pass (or, for the last, anything not yet placed).
    std::vector<WorkerEvent*> here;
    for (WorkerEvent& worker : mine) {
      const bool belongs = lastClosing
                               ? worker.worldReal <= closeReal && worker.worldReal >= frame.stamp.worldReal
                               : worker.worldReal >= frame.stamp.worldReal && worker.worldReal < nextReal;
      if (belongs || (f == 0 && worker.worldReal < frame.stamp.worldReal)) here.push_back(&worker);
    }
    // Groups by thread, ordered by their first event; within a group, arrival order.
    std::vector<std::pair<std::tuple<std::string, std::string, std::uint64_t>, std::uint64_t>> groups;
    for (WorkerEvent* worker : here) {
      const bool known = std::any_of(groups.begin(), groups.end(),
                                     [&](const auto& group) { return group.second == worker->thread; });
      if (!known)
        groups.push_back({{worker->event.source, worker->event.kind, worker->order}, worker->thread});
    }
    std::sort(groups.begin(), groups.end());
    const std::size_t passEnd = frame.passMarked ? frame.passEnd : frame.main.size();
    auto stampAndMove = [&](TraceEvent event) {
      event.frame = frame.stamp.worldFrame + frameOffset_;
      event.real = frame.stamp.worldReal + realOffset_;
      event.game = frame.stamp.worldGame + gameOffset_;
      ready.push_back(std::move(event));
    };
    for (std::size_t i = 0; i < passEnd; ++i) ready.push_back(std::move(frame.main[i]));
    for (const auto& group : groups) {
      for (WorkerEvent* worker : here) {
        if (worker->thread == group.second) stampAndMove(std::move(worker->event));
      }
    }
    for (std::size_t i = passEnd; i < frame.main.size(); ++i) ready.push_back(std::move(frame.main[i]));
  }
  open_.erase(open_.begin(), open_.begin() + static_cast<std::ptrdiff_t>(closing));
  return ready;
}

}  // namespace lancer::sim
