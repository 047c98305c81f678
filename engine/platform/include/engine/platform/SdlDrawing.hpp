#pragma once
// Drawing through an SDL_Renderer (GPU renderers): textures; upright pictures are blitted,
// rotated ones blitted rotated, anything else (skewed, mirrored by a rotation) becomes two
// triangles (SDL_RenderGeometry). The debug view's body outlines are drawn this way on every
// target.

#include "engine/Physics.hpp"
#include "engine/platform/PictureCache.hpp"

#include <SDL.h>

#include <vector>

namespace engine::platform::sdlDraw {

// A rectangle r drawn through the screen matrix s: the picture's texture stretched over it,
// or (nullptr) the colour filling it.
void quad(SDL_Renderer* target, Picture* pic, const Affine& s, const Bounds& r, SDL_Color col);
// Clears the output: with a viewport (w and h past 0), the bar colour around it and the
// clear colour inside, and the viewport set for what is drawn next; without, all of it in the
// clear colour.
void clear(SDL_Renderer* target, const SDL_Rect& viewport, const Color& clearColor, const Color& barColor);
// Every body outlined, two pixels wide, in its type's colour, with a spoke for its turn;
// screen maps design units to the target's pixels.
void outlines(SDL_Renderer* target, const std::vector<BodyOutline>& bodies, const Affine& screen);

} // namespace engine::platform::sdlDraw
