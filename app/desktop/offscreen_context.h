#pragma once
// A graphics context with no window and no display: EGL on Mesa's surfaceless platform.

#include <memory>

#include "platform/util/result.h"

namespace lancer::desktop {

/// Current on the creating thread from Create until destroyed; draw into framebuffer objects only.
class OffscreenContext {
 public:
  /// OpenGL 3.3 core, or OpenGL ES 3.0 when `es`. The error says which step failed and, where it
  /// helps, which Debian package is missing.
  static Result<std::unique_ptr<OffscreenContext>> Create(bool es = false);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace lancer::desktop
