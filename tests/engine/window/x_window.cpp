/*
 * Reaches the X window beneath an SDL window to read its pixels, paint over it, find its place on
 * the screen, or leave a window manager's mark on the server. The first three go through one
 * lookup that borrows the display connection SDL already holds, so none of them closes it. The
 * mark alone opens a connection of its own. Failures come back as false or an empty result.
 */
#include "tests/engine/window/x_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace testing_support {

namespace {

bool x11Of(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo wm;
  // SDL needs the caller's version in the struct before it will fill in the rest.
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  display = wm.info.x11.display;
  xwindow = wm.info.x11.window;
  return true;
}

}  // namespace

std::vector<uint32_t> xWindowPixels(SDL_Window* window) {
  std::vector<uint32_t> out;
  Display* d;
  Window w;
  if (!x11Of(window, d, w)) return out;
  XWindowAttributes at;
  if (!XGetWindowAttributes(d, w, &at)) return out;
  XImage* image = XGetImage(d, w, 0, 0, unsigned(at.width), unsigned(at.height), AllPlanes, ZPixmap);
  if (!image) return out;
  // Xvfb's depth 24 keeps red, green and blue in the low three bytes.
  if (image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF) {
    out.reserve(size_t(at.width) * at.height);
    for (int y = 0; y < at.height; ++y)
      for (int x = 0; x < at.width; ++x) out.push_back(uint32_t(XGetPixel(image, x, y) & 0xFFFFFF));
  }
  XDestroyImage(image);
  return out;
}

bool xScribble(SDL_Window* window, int x, int y, int w, int h, uint32_t rgb) {
  Display* d;
  Window xw;
  if (!x11Of(window, d, xw)) return false;
  GC gc = XCreateGC(d, xw, 0, nullptr);
  XSetForeground(d, gc, rgb);
  XFillRectangle(d, xw, gc, x, y, unsigned(w), unsigned(h));
  XFreeGC(d, gc);
  XSync(d, False);
  return true;
}

bool xWindowPlace(SDL_Window* window, XPlace& place) {
  Display* d;
  Window w, child;
  XWindowAttributes at;
  if (!x11Of(window, d, w) || !XGetWindowAttributes(d, w, &at)) return false;
  place.viewable = at.map_state == IsViewable;
  place.width = at.width;
  place.height = at.height;
  // The attributes give x and y relative to the parent, which may be a manager's frame, so the
  // window's own corner is translated to root coordinates instead.
  return XTranslateCoordinates(d, w, at.root, 0, 0, &place.x, &place.y, &child);
}

bool xMarkWindowManager(bool gone) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  Window root = DefaultRootWindow(d);
  Window check = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  Atom mark = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  // Both windows name the check window: a mark on the root whose window no longer exists is how
  // clients recognise a manager that quit.
  for (Window on : {root, check})
    XChangeProperty(d, on, mark, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
  XSync(d, False);
  // Closing the connection takes its window with it; the root's mark stays.
  if (gone) XCloseDisplay(d);
  return true;
}

}  // namespace testing_support
