/*
 * Opens a resizable window and redraws one centred line of text on a plain background until the
 * user quits or a time limit passes. One function does it all: set-up, then a loop that handles
 * events, draws, captures the last frame on request and presents, then teardown.
 */
#include "platform/sdl/startup_window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/engine/log.h"

namespace nw::sdl {

int RunStartupWindow(double quitAfter, const char* screenshotPath) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Errorf("SDL could not start: {}", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Nectar Whirl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 854,
                                        SDL_WINDOW_RESIZABLE);
  if (!window) {
    Log::Errorf("No window: {}", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  // Software rendering is the fallback when no renderer with vertical sync can be created.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  TTF_Init();
  // If the font does not open, the loop still runs and shows the bare background.
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 28);
  Uint64 start = SDL_GetTicks64();
  bool running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) running = false;
    SDL_SetRenderDrawColor(renderer, 255, 180, 60, 255);
    SDL_RenderClear(renderer);
    if (font) {
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Nectar Whirl is starting...", SDL_Color{90, 30, 80, 255});
      if (s) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        int w, h;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        // Half the leftover space goes on each side: a 300-wide text in a 480-wide output starts
        // at x = 90.
        SDL_Rect dst{(w - s->w) / 2, (h - s->h) / 2, s->w, s->h};
        SDL_RenderCopy(renderer, t, nullptr, &dst);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
      }
    }
    // Ticks are milliseconds and quitAfter is seconds: with 2, the first frame at 2000 ms or later
    // is the last. Zero ends after one frame.
    bool last = quitAfter >= 0 && double(SDL_GetTicks64() - start) / 1000.0 >= quitAfter;
    if (last && screenshotPath) {
      int w, h;
      SDL_GetRendererOutputSize(renderer, &w, &h);
      SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      // The pixels are read before presenting, since SDL does not keep the back buffer's contents
      // afterwards.
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
      IMG_SavePNG(shot, screenshotPath);
      SDL_FreeSurface(shot);
    }
    SDL_RenderPresent(renderer);
    if (last) running = false;
    SDL_Delay(16);
  }
  if (font) TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace nw::sdl
