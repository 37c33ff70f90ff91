/*
 * Tells whether drawing is to go through SDL's software renderer, from driver names and a device
 * probe, or whether an existing renderer already does.
 */
#include "engine/render/sdl/software_drawing.h"

#include <filesystem>
#include <system_error>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace engine {

bool drawInSoftware(std::string_view renderHint, std::string_view videoDriver, bool gpuDevice) {
  // A named driver wins even when no GPU opens.
  if (!renderHint.empty()) return renderHint == "software";
  return videoDriver == "x11" && !gpuDevice;
}

bool drawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

bool gpuDeviceOpens() {
#if defined(__linux__)
  if (access("/dev/nvidiactl", R_OK | W_OK) == 0) return true;
  std::error_code error;
  // With the error code given, a directory that cannot be opened yields no entries instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    std::string name = entry.path().filename().string();
    // Only a GPU that draws has a render node (a display-only card has not).
    if (name.starts_with("renderD") && access(entry.path().c_str(), R_OK | W_OK) == 0)
      return true;
  }
  return false;
#else
  return true;
#endif
}

}  // namespace engine
