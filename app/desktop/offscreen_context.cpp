/*
 * Brings up an OpenGL or OpenGL ES context through EGL without any window or surface. Create works
 * through display, API, configuration and context in that order, each step needing the one before,
 * and returns an owner only once the context is current. The destructor releases and destroys the
 * context but leaves the shared display running.
 */
#include "offscreen_context.h"

#include <epoxy/egl.h>

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace lancer::desktop {

Result<std::unique_ptr<OffscreenContext>> OffscreenContext::Create(bool es) {
  // Passing no display asks for EGL's client extensions, which can be queried before a display
  // exists.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    return Error{"EGL has no surfaceless platform (install libegl-dev and libgl1-mesa-dri)"};
  }
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    return Error{"EGL could not initialise the surfaceless display (is libgl1-mesa-dri installed?)"};
  }
  // The display stays initialised on failure too: another context of the process may share it.
  auto fail = [](const char* what) -> Result<std::unique_ptr<OffscreenContext>> { return Error{what}; };
  // The bound API is per-thread state and decides which kind of context eglCreateContext makes, so
  // it has to be set first.
  if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) return fail("EGL cannot bind the OpenGL API");
  // The surface type is named because EGL otherwise asks for window support.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                     EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed with no match, so the count is tested as well.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    return fail("EGL offers no configuration for OpenGL");
  }
  const EGLint glAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
  const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttributes : glAttributes);
  if (context == EGL_NO_CONTEXT) return fail("EGL could not create an OpenGL 3.3 / ES 3.0 context");
  // No owner exists yet, so a failure here must destroy the context by hand.
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    return fail("EGL could not make the surfaceless context current");
  }
  std::unique_ptr<OffscreenContext> made(new OffscreenContext());
  made->display_ = display;
  made->context_ = context;
  return made;
}

OffscreenContext::~OffscreenContext() {
  // Released first, because EGL puts off destroying a context while it is still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  // No eglTerminate: the surfaceless display is one per process, shared with any other context still
  // drawing, and terminating it would also unload the driver under them.
}

}  // namespace lancer::desktop
