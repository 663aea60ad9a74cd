#include "host/sdl/monitor.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>

#include "host/common/scanout.h"

namespace platform::sdl {

namespace {
SDL_Window* Window = nullptr;
SDL_Renderer* Renderer = nullptr;
// The page at whole multiples of its size, drawn sharp: the page is scanned
// through the colour registers straight into it (ScanPageScaled), and it is
// scaled smoothly to the picture's size in the window.
SDL_Texture* Scaled = nullptr;
Size ScaledFactor;
// The scan's 0xAARRGGBB words, opaque, are pixels of either format. The
// window's own is taken where it is one of them: SDL's software renderer
// scales one format to another only through a temporary surface of the
// window's size, cleared, scaled into and converted, every page.
Uint32 ScaledFormat = SDL_PIXELFORMAT_ARGB8888;
int MaxTextureWidth = 0, MaxTextureHeight = 0;  // 0: no limit
Size Real;  // the window's own size as the display server last told it; 0: not known
Size WindowedSize;  // the size to remember while the window is fullscreen

// The pre-scaled page for a picture of this size, made anew when the factor changes.
bool PrepareScaled(const Rect& picture) {
  Size k = PreScale(picture.w, picture.h);
  if (MaxTextureWidth > 0) k.w = std::max(1, std::min(k.w, MaxTextureWidth / PageWidth));
  if (MaxTextureHeight > 0) k.h = std::max(1, std::min(k.h, MaxTextureHeight / PageHeight));
  if (Scaled == nullptr || k.w != ScaledFactor.w || k.h != ScaledFactor.h) {
    if (Scaled != nullptr) SDL_DestroyTexture(Scaled);
    Scaled = SDL_CreateTexture(Renderer, ScaledFormat, SDL_TEXTUREACCESS_STREAMING, PageWidth * k.w, PageHeight * k.h);
    if (Scaled == nullptr) return false;
    SDL_SetTextureScaleMode(Scaled, SDL_ScaleModeLinear);
    // Every pixel is opaque: a plain copy, never a blend.
    SDL_SetTextureBlendMode(Scaled, SDL_BLENDMODE_NONE);
    ScaledFactor = k;
  }
  return true;
}

// The page, or black for none.
bool FillScaled(const uint8_t* page, const uint8_t* registers) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(Scaled, nullptr, &pixels, &pitch) != 0) return false;
  if (page == nullptr) {
    std::memset(pixels, 0, static_cast<size_t>(pitch) * PageHeight * ScaledFactor.h);
  } else {
    uint32_t argb[256];
    RegistersToArgb(registers, argb);
    ScanPageScaled(page, argb, static_cast<uint32_t*>(pixels), pitch / 4, ScaledFactor.w, ScaledFactor.h);
  }
  SDL_UnlockTexture(Scaled);
  return true;
}

// Draws the picture as last filled into rect `picture` of `target` (null: the window).
void DrawPicture(SDL_Texture* target, const Rect& picture) {
  SDL_SetRenderTarget(Renderer, target);
  SDL_Rect dst{picture.x, picture.y, picture.w, picture.h};
  SDL_RenderCopy(Renderer, Scaled, nullptr, &dst);
}

// Black around the picture, on an output of w x h; the picture covers the rest.
void DrawBars(const Rect& picture, int w, int h) {
  const int right = picture.x + picture.w, bottom = picture.y + picture.h;
  const SDL_Rect bars[] = {{0, 0, w, picture.y},
                           {0, bottom, w, h - bottom},
                           {0, picture.y, picture.x, picture.h},
                           {right, picture.y, w - right, picture.h}};
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(Renderer, &bar);
}

// OpenGL done on the CPU (Mesa's llvmpipe, softpipe, swrast, as under Xvfb or
// on a machine without a graphics driver) costs several times what SDL's own
// software renderer does for the same picture.
bool RendersGlInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const GLubyte*(GLAPIENTRY*)(GLenum);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
  if (name == nullptr) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(name, soft) != nullptr) return true;
  return false;
}

SDL_Renderer* CreateRenderer() {
  // The monitor keeps its own 70 Hz pace, so presenting does not wait for the
  // host's vertical blank.
  SDL_Renderer* renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer != nullptr && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && RendersGlInSoftware(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (renderer == nullptr) {
    // Straight to the window, not through a GL texture of the window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  return renderer;
}

// The size of the X window itself. Without a window manager a fullscreen
// request is never carried out, yet SDL takes the window for the screen's
// size from then on: only the server knows better. It is asked once, when
// the window opens, and then told by the server's own events: every change of
// the window's size comes as a ConfigureNotify, which SDL hands over as a
// system event (WatchServer) before the window event it makes of it. Xlib is
// looked up at run time, as SDL itself does, so the game needs it only on X.
::Window XWindow = 0;  // 0: not on X

bool RealX11Size(const SDL_SysWMinfo& info, Size& size) {
  using GetGeometry = int (*)(Display*, ::Window, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  void* xlib = SDL_LoadObject("libX11.so.6");
  auto getGeometry = xlib ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(xlib, "XGetGeometry")) : nullptr;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  const bool asked = getGeometry != nullptr &&
                     getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) != 0;
  if (xlib != nullptr) SDL_UnloadObject(xlib);
  if (!asked) return false;
  size = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

// Takes the server's events as SDL pumps them, keeps the window's size from
// them, and queues none of them.
int WatchServer(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* msg = event->syswm.msg;
  if (msg != nullptr && msg->subsystem == SDL_SYSWM_X11 && msg->msg.x11.event.type == ConfigureNotify &&
      msg->msg.x11.event.xconfigure.window == XWindow)
    Real = {msg->msg.x11.event.xconfigure.width, msg->msg.x11.event.xconfigure.height};
  return 0;
}

void WatchRealSize() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11 || !RealX11Size(info, Real)) return;
  XWindow = info.info.x11.window;
  SDL_SetEventFilter(WatchServer, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// The part of a w x h area that the window really has: the same but where SDL
// has been misled.
Rect PictureIn(int w, int h) {
  if (Real.w > 0 && Real.h > 0) {
    w = std::min(w, Real.w);
    h = std::min(h, Real.h);
  }
  return PictureRect(w, h);
}

Rect PictureInOutput() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(Renderer, &w, &h);
  return PictureIn(w, h);
}

// Where the picture goes on the window's output. OpenGL counts rows from the
// bottom of the window, so an output SDL takes for taller than the window
// starts above its top edge; SDL's software renderer copies from the top.
Rect PictureOnWindow() {
  Rect picture = PictureInOutput();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(Renderer, &w, &h);
  SDL_RendererInfo info;
  bool software = SDL_GetRendererInfo(Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (!software && Real.h > 0 && h > Real.h) picture.y += h - Real.h;
  return picture;
}
}  // namespace

bool MonitorOpen(const char* title, const WindowSettings& remembered) {
  SDL_Rect desktop{0, 0, 640, 480};
  SDL_GetDisplayUsableBounds(0, &desktop);
  WindowedSize = StartSize(remembered, desktop.w, desktop.h);
  Window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WindowedSize.w, WindowedSize.h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                (remembered.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (Window == nullptr) return false;
  SDL_SetWindowMinimumSize(Window, PageWidth, PageHeight * 6 / 5);
  if (SDL_GetWindowPixelFormat(Window) == SDL_PIXELFORMAT_RGB888) ScaledFormat = SDL_PIXELFORMAT_RGB888;
  WatchRealSize();
  Renderer = CreateRenderer();
  if (Renderer == nullptr) return false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(Renderer, &info) == 0) {
    MaxTextureWidth = info.max_texture_width;
    MaxTextureHeight = info.max_texture_height;
  }
  MonitorShow(nullptr, nullptr);
  return true;
}

SDL_Window* MonitorWindow() { return Window; }

void MonitorShow(const uint8_t* page, const uint8_t* registers) {
  SDL_SetRenderTarget(Renderer, nullptr);
  const Rect picture = PictureOnWindow();
  // The picture last shown stays in the texture for a screenshot.
  const bool filled = PrepareScaled(picture) && FillScaled(page, registers);
  if (page != nullptr && filled) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(Renderer, &w, &h);
    DrawBars(picture, w, h);
    DrawPicture(nullptr, picture);
  } else {
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
  }
  SDL_RenderPresent(Renderer);
}

Rect MonitorPictureInWindow() {
  int w = 0, h = 0;
  SDL_GetWindowSize(Window, &w, &h);
  return PictureIn(w, h);
}

namespace {
bool Fullscreen() {
  return (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}
}  // namespace

void MonitorToggleFullscreen() {
  bool full = Fullscreen();
  if (!full) SDL_GetWindowSize(Window, &WindowedSize.w, &WindowedSize.h);
  SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

WindowSettings MonitorSettings() {
  WindowSettings now;
  now.fullscreen = Fullscreen();
  if (!now.fullscreen) SDL_GetWindowSize(Window, &WindowedSize.w, &WindowedSize.h);
  // Never a size that the settings file would refuse next time.
  now.width = std::clamp(WindowedSize.w, SettingsMinSize, SettingsMaxSize);
  now.height = std::clamp(WindowedSize.h, SettingsMinSize, SettingsMaxSize);
  return now;
}

bool MonitorSavePicture(const char* path) {
  Rect shown = PictureInOutput();
  if (shown.w <= 0 || shown.h <= 0 || Scaled == nullptr) {
    SDL_SetError("the window shows no picture");
    return false;
  }
  SDL_Texture* shot =
      SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, shown.w, shown.h);
  if (shot == nullptr) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, shown.w, shown.h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool saved = false;
  if (surface != nullptr) {
    DrawPicture(shot, {0, 0, shown.w, shown.h});
    saved = SDL_RenderReadPixels(Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0 &&
            IMG_SavePNG(surface, path) == 0;
    SDL_FreeSurface(surface);
  }
  SDL_SetRenderTarget(Renderer, nullptr);
  SDL_DestroyTexture(shot);
  return saved;
}

}  // namespace platform::sdl
