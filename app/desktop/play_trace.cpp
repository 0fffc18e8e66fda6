/*
 * Feeds what a playing world does, frame by frame, into a trace whose events a line writer puts in
 * a file. Frame changes come through the observer and service records through a callback on the
 * hub's recorder. Begin comes first, AfterFrame follows each step, and Finish detaches the
 * callback while the hub still lives.
 */
#include "play_trace.h"

#include <utility>
#include <vector>

#include "platform/engine/world.h"
#include "platform/services/service_hub.h"

namespace lancer::desktop {

std::unique_ptr<PlayTrace> PlayTrace::Open(const std::filesystem::path& path, std::string& error) {
  std::ofstream file(path, std::ios::trunc);
  if (!file) {
    error = "cannot write the trace " + path.string();
    return nullptr;
  }
  return std::unique_ptr<PlayTrace>(new PlayTrace(std::move(file)));
}

PlayTrace::PlayTrace(std::ofstream file)
    : file_(std::move(file)),
      writer_(file_),
      trace_(
          std::vector<sim::Trace::Consumer>{[this](const sim::TraceEvent& event) { writer_.Write(event); }}),
      observer_(game_sim::GameObserver::Options{.angleEachFrame = true}) {}

PlayTrace::~PlayTrace() {
  Finish();
}

void PlayTrace::Begin(engine::World& world, services::ServiceHub& hub) {
  hub_ = &hub;
  trace_.BeginLaunch(world, hub, 1, 0, 0, 0);
  hub.Recorder().SetObserver([this](const services::ServiceRecord& record) { trace_.AddRecord(record); });
}

void PlayTrace::AfterFrame(engine::World& world) {
  observer_.AfterFrame(world, trace_);
  trace_.FrameDone();
  // A watcher reads the file while the window plays: each frame's lines go out with it.
  writer_.Flush();
  file_.flush();
}

void PlayTrace::Finish() {
  // Null before Begin and after a first Finish, so the destructor may call this again without
  // ending the trace twice.
  if (!hub_) return;
  // The callback holds `this`, so it is removed before the trace is closed.
  hub_->Recorder().SetObserver(nullptr);
  hub_ = nullptr;
  observer_.LaunchEnding();
  trace_.EndingLaunch();
  trace_.EndLaunch();
  writer_.Flush();
  file_.flush();
}

}  // namespace lancer::desktop
