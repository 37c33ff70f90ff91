#include "engine/render/sdl/window_manager.h"

#include <SDL_syswm.h>

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(SV_HAVE_X11)

namespace {

// The window a window property names, or None.
Window namedWindow(Display* display, Window on, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(display, on, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    named = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return named;
}

int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool windowManaged(SDL_Window* window) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return true;
  Display* display = wm.info.x11.display;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  // A manager that has gone leaves the root's property naming a window
  // that no longer says the same of itself, or no longer is: that error
  // is an answer here, not a fault.
  XSync(display, False);
  auto before = XSetErrorHandler(ignoreError);
  Window manager = namedWindow(display, DefaultRootWindow(display), check);
  bool managed = manager != None && namedWindow(display, manager, check) == manager;
  XSync(display, False);
  XSetErrorHandler(before);
  return managed;
}

#else

bool windowManaged(SDL_Window*) { return true; }

#endif

}  // namespace engine
