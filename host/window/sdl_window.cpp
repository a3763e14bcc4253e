// The SDL2 front end of --window: the PC's display scaled to 4:3, its
// title, keys through the KeyTranslator, paced to the wall clock; the
// printer's page beside it on Ctrl+Alt+V, a PNG dropped on it loaded.
#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <iostream>

#include "host/live/live_plan.h"
#include "host/live/live_scale.h"
#include "host/live/live_session.h"
#include "host/session_limits.h"
#include "host/window/sdl_page.h"
#include "host/window/sdl_sound.h"
#include "host/window/window_run.h"

namespace host::window {

namespace {

// The longest wait for an event: the blink and the title stay current.
constexpr uint64_t kMaxWaitMs = 50;

struct SdlVideo {
  SdlVideo() = default;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  ~SdlVideo() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
};

// The picture as it was last drawn, so an unchanged one is not drawn again.
struct Shown {
  pc::DisplayImage picture;
  std::string title;
  int outputWidth = 0;
  int outputHeight = 0;
};

void draw(SdlVideo& v, const live::LiveSnapshot& s, Shown& shown, SdlPage& page) {
  if (s.title != shown.title) {
    SDL_SetWindowTitle(v.window, ("dumpo-pc: " + s.title).c_str());
    shown.title = s.title;
  }
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(v.renderer, &outW, &outH);
  bool samePicture = s.picture.width == shown.picture.width && s.picture.height == shown.picture.height &&
                     s.picture.rgb == shown.picture.rgb;
  if (samePicture && outW == shown.outputWidth && outH == shown.outputHeight && !page.changed()) return;
  if (s.picture.width <= 0 || s.picture.height <= 0) return;
  if (!v.texture || v.textureWidth != s.picture.width || v.textureHeight != s.picture.height) {
    if (v.texture) SDL_DestroyTexture(v.texture);
    v.texture = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, s.picture.width,
                                  s.picture.height);
    if (!v.texture) throw std::runtime_error(std::string("cannot draw the picture: ") + SDL_GetError());
    v.textureWidth = s.picture.width;
    v.textureHeight = s.picture.height;
  }
  // RGB888 is 0x00RRGGBB in a 32-bit word: the picture's own layout.
  SDL_UpdateTexture(v.texture, nullptr, s.picture.rgb.data(), s.picture.width * int(sizeof(uint32_t)));
  live::Placement at = page.screenPlace(s.picture.width, outW, outH);
  SDL_Rect dst{at.x, at.y, at.width, at.height};
  SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
  SDL_RenderClear(v.renderer);
  SDL_RenderCopy(v.renderer, v.texture, nullptr, &dst);
  page.draw(v.renderer, s.picture.width, outW, outH);
  SDL_RenderPresent(v.renderer);
  shown.picture = s.picture;
  shown.outputWidth = outW;
  shown.outputHeight = outH;
}

live::KeyEvent keyEventOf(const SDL_KeyboardEvent& e) {
  return live::KeyEvent{live::HostKey(uint16_t(e.keysym.scancode)), e.type == SDL_KEYDOWN, e.repeat != 0};
}

// SDL's last resorts when no display answers: a window nobody sees.
bool drawsNowhere(const char* driver) {
  std::string name = driver ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// SDL says why; the exit code of a session without a window.
int cannotOpenWindow() {
  std::cerr << "dumpo-pc: cannot open a window (" << SDL_GetError()
            << "); without a display, run the session from a script: dumpo-pc --script FILE\n";
  return 2;
}

enum class Outcome { GoOn, Closed };

Outcome handle(const SDL_Event& e, live::LiveSession& live) {
  switch (e.type) {
    case SDL_QUIT:
      return Outcome::Closed;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      live.key(keyEventOf(e.key));
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) live.releaseAllKeys();
      break;
    case SDL_DROPFILE:
      // The message goes to the title; the path is SDL's to free.
      live.dropPicture(e.drop.file);
      SDL_free(e.drop.file);
      break;
    case SDL_DROPTEXT:  // not a file: nothing to load
      SDL_free(e.drop.file);
      break;
    default:
      break;
  }
  return Outcome::GoOn;
}

int runLive(SdlVideo& v, live::LiveSession& live, SdlSound& sound) {
  Shown shown;
  SdlPage page;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  for (;;) {
    live::PaceReport report = live.pace();
    sound.play(live.pc().speaker(), live.pc().machine().now());
    if (live.shellEnded()) break;
    if (stopSignalSeen()) {
      std::cerr << "dumpo-pc: the window session was stopped by a signal\n";
      return 1;
    }
    page.show(v.window, live.shownPage());
    draw(v, live.snapshot(), shown, page);
    uint64_t wait = std::min(report.sleepMs, kMaxWaitMs);
    if (auto repeat = live.msUntilRepeat()) wait = std::min(wait, *repeat);
    SDL_Event e;
    bool got = wait == 0 ? SDL_PollEvent(&e) != 0 : SDL_WaitEventTimeout(&e, int(wait)) != 0;
    while (got) {
      if (handle(e, live) == Outcome::Closed) return 0;
      got = SDL_PollEvent(&e) != 0;
    }
    live.repeatKeys();
  }
  return 0;
}

}  // namespace

int runWindow(const Invocation& inv) {
  live::LivePlan plan = live::planLive(inv, "--window");
  auto commands = live::liveCommands(plan, std::cerr);
  if (!commands) return 1;

  SdlVideo v;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return cannotOpenWindow();
  }
  if (!SDL_getenv("SDL_VIDEODRIVER") && drawsNowhere(SDL_GetCurrentVideoDriver())) {
    std::cerr << "dumpo-pc: cannot open a window: there is no display (DISPLAY or WAYLAND_DISPLAY); without "
                 "one, run the session from a script: dumpo-pc --script FILE\n";
    return 2;
  }
  v.window = SDL_CreateWindow("dumpo-pc", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                              SDL_WINDOW_RESIZABLE);
  if (v.window) v.renderer = SDL_CreateRenderer(v.window, -1, 0);
  if (v.window && !v.renderer) v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_SOFTWARE);
  if (!v.renderer) {
    return cannotOpenWindow();
  }
  SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
  SDL_RenderClear(v.renderer);
  SDL_RenderPresent(v.renderer);

  std::ofstream transcriptFile;
  std::ostream& transcript = live::openTranscript(plan, transcriptFile, std::cout);

  catchStopSignals();
  live::SteadyLiveClock clock;
  live::LiveSession live(plan.options, transcript, clock);
  if (int rc = live.runScript(*commands, std::cerr)) return rc;
  live.goLive();
  SdlSound sound(inv.mute, live.pc().machine().now(), std::cerr);
  int rc = runLive(v, live, sound);
  if (auto failure = live.finish()) {
    std::cerr << "dumpo-pc: " << *failure << "\n";
    return 1;
  }
  return rc;
}

}  // namespace host::window
