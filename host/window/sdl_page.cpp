#include "host/window/sdl_page.h"

namespace host::window {

SdlPage::~SdlPage() {
  if (texture_) SDL_DestroyTexture(texture_);
}

void SdlPage::show(SDL_Window* window, const live::PagePicture* page) {
  page_ = page;
  resizeWindow(window);
}

void SdlPage::resizeWindow(SDL_Window* window) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (visible() && !widthBefore_) {
    widthBefore_ = w;
    SDL_SetWindowSize(window, w + live::pageColumnWidth(page_->image.width, page_->image.height, h), h);
  } else if (!visible() && widthBefore_) {
    // The width it had, even where the desktop did not let it grow as much.
    SDL_SetWindowSize(window, *widthBefore_, h);
    widthBefore_.reset();
  }
}

bool SdlPage::changed() const { return visible() != drawnVisible_ || (visible() && page_->serial != drawnSerial_); }

live::Placement SdlPage::screenPlace(int pictureWidth, int outW, int outH) const {
  if (!visible()) return live::fitFourByThree(pictureWidth, outW, outH);
  return live::placeScreenAndPage(pictureWidth, page_->image.width, page_->image.height, outW, outH).screen;
}

// The page shrunk by averaging once per drawing and size: SDL's own
// scaling would drop most of the thin printed strokes.
bool SdlPage::makeTexture(SDL_Renderer* renderer, const live::Placement& at) {
  if (texture_ && textureSerial_ == page_->serial && textureWidth_ == at.width && textureHeight_ == at.height) {
    return true;
  }
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, at.width, at.height);
  if (!texture_) return false;
  pc::DisplayImage scaled = live::scaleAveraged(page_->image, at.width, at.height);
  SDL_UpdateTexture(texture_, nullptr, scaled.rgb.data(), at.width * int(sizeof(uint32_t)));
  textureSerial_ = page_->serial;
  textureWidth_ = at.width;
  textureHeight_ = at.height;
  return true;
}

void SdlPage::draw(SDL_Renderer* renderer, int pictureWidth, int outW, int outH) {
  drawnVisible_ = visible();
  if (!visible()) return;
  drawnSerial_ = page_->serial;
  live::Placement at = live::placeScreenAndPage(pictureWidth, page_->image.width, page_->image.height, outW, outH).page;
  if (at.width <= 0 || at.height <= 0 || !makeTexture(renderer, at)) return;
  SDL_Rect dst{at.x, at.y, at.width, at.height};
  SDL_RenderCopy(renderer, texture_, nullptr, &dst);
}

}  // namespace host::window
