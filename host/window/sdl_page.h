// The printer's page in the SDL window, in a column right of the screen:
// the window grows by the column when the page comes and shrinks back when
// it goes. The layout is live::placeScreenAndPage's.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "host/live/live_page.h"
#include "host/live/live_scale.h"

namespace host::window {

class SdlPage {
 public:
  SdlPage() = default;
  SdlPage(const SdlPage&) = delete;
  SdlPage& operator=(const SdlPage&) = delete;
  // Before the renderer goes.
  ~SdlPage();

  // The page to show from now on; nothing: the screen alone.
  void show(SDL_Window* window, const live::PagePicture* page);
  // The page came, went or changed since it was drawn.
  bool changed() const;
  // Where the screen goes in an output of `outW` x `outH`.
  live::Placement screenPlace(int pictureWidth, int outW, int outH) const;
  // The page into its column (after the screen, before the present).
  void draw(SDL_Renderer* renderer, int pictureWidth, int outW, int outH);

 private:
  bool visible() const { return page_ && page_->image.width > 0 && page_->image.height > 0; }
  void resizeWindow(SDL_Window* window);
  bool makeTexture(SDL_Renderer* renderer, const live::Placement& at);

  const live::PagePicture* page_ = nullptr;
  bool drawnVisible_ = false;
  uint64_t drawnSerial_ = 0;
  std::optional<int> widthBefore_;  // the window's, while it is grown for the page
  SDL_Texture* texture_ = nullptr;
  uint64_t textureSerial_ = 0;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
};

}  // namespace host::window
