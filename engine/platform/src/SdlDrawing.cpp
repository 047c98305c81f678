/*
 * Draws onto an SDL renderer: the background, the outlines of physics bodies, and single quads
 * that are textured or plainly filled. The functions keep no state of their own, but they leave
 * the renderer's draw colour and viewport and a texture's tint changed, so each sets what it needs
 * before drawing. A quad takes the cheapest call its matrix allows: an upright copy, a rotated
 * copy or two triangles.
 */
#include "engine/platform/SdlDrawing.hpp"

#include "engine/platform/DrawMath.hpp"

#include <cmath>

namespace engine::platform::sdlDraw {

using namespace drawMath;

// A viewport of zero width means no bars, and clearColor then fills the whole target. Otherwise
// the viewport stays set on return, and later drawing is relative to it.
void clear(SDL_Renderer* target, const SDL_Rect& viewport, const Color& clearColor, const Color& barColor) {
    SDL_RenderSetViewport(target, nullptr);
    const bool bars = viewport.w > 0;
    const Color& outside = bars ? barColor : clearColor;
    SDL_SetRenderDrawColor(target, channel(outside.r), channel(outside.g), channel(outside.b),
                           channel(outside.a));
    SDL_RenderClear(target);
    // SDL_RenderClear ignores the viewport, so the inside needs a filled rectangle of its own,
    // with coordinates that start at the viewport's corner.
    if (bars) {
        SDL_RenderSetViewport(target, &viewport);
        const SDL_Rect inside{0, 0, viewport.w, viewport.h};
        SDL_SetRenderDrawColor(target, channel(clearColor.r), channel(clearColor.g), channel(clearColor.b),
                               channel(clearColor.a));
        SDL_RenderFillRect(target, &inside);
    }
}

void outlines(SDL_Renderer* target, const std::vector<BodyOutline>& bodies, const Affine& screen) {
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    std::vector<SDL_FPoint> line;
    for (const BodyOutline& b : bodies) {
        // The first match wins: an inactive sensor is grey, and an active static sensor is pink.
        SDL_Color c{255, 230, 0, 255}; // dynamic
        if (!b.isActive)
            c = {150, 150, 150, 200};
        else if (b.isSensor)
            c = {255, 40, 220, 255};
        else if (b.type == BodyType::Static)
            c = {40, 255, 90, 255};
        else if (b.type == BodyType::Kinematic)
            c = {60, 160, 255, 255};
        SDL_SetRenderDrawColor(target, c.r, c.g, c.b, c.a);
        // Two pixels wide, so that the outline shows on any art.
        for (float shift : {0.0f, 1.0f}) {
            line.clear();
            for (const Vec2& p : b.points) {
                const Vec2 q = screen.apply(p);
                line.push_back({static_cast<float>(q.x) + shift, static_cast<float>(q.y) + shift});
            }
            if (line.empty()) continue;
            // Repeating the first point closes the outline, so a triangle is drawn from four
            // points.
            line.push_back(line.front());
            SDL_RenderDrawLinesF(target, line.data(), static_cast<int>(line.size()));
            // The line from the centre to the heading shows which way the body is turned.
            const Vec2 from = screen.apply(b.centre), to = screen.apply(b.heading);
            SDL_RenderDrawLineF(target, static_cast<float>(from.x) + shift,
                                static_cast<float>(from.y) + shift, static_cast<float>(to.x) + shift,
                                static_cast<float>(to.y) + shift);
        }
    }
}

void quad(SDL_Renderer* target, Picture* pic, const Affine& s, const Bounds& r, SDL_Color col) {
    SDL_Texture* tex = pic ? pic->texture.get() : nullptr;
    // A picture without a texture draws nothing; going on would fill a plain rectangle in its
    // place.
    if (pic && !tex) return;
    if (upright(s)) {
        const SDL_FRect dst = screenRect(s, r);
        if (!tex) {
            SDL_SetRenderDrawColor(target, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(target, &dst);
            return;
        }
        // The tint stays on the texture, which other objects may share, so it is set before every
        // copy.
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        const int flip = (s.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.d < 0 ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) {
            SDL_RenderCopyF(target, tex, nullptr, &dst);
        } else {
            const SDL_FPoint centre{dst.w / 2.0f, dst.h / 2.0f};
            SDL_RenderCopyExF(target, tex, nullptr, &dst, 0, &centre, static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }

    // Rotated without skew or mirror (the usual case: scale, then rotation): a rotated blit
    // about the rectangle's centre.
    const double sx = std::hypot(s.a, s.b), sy = std::hypot(s.c, s.d);
    // A zero dot product means the axes are still at right angles, and a positive determinant
    // means no mirroring. The tolerance grows with the scales, so size does not affect the test.
    if (tex && s.determinant() > 0 && std::abs(s.a * s.c + s.b * s.d) < 1e-6 * sx * sy) {
        const Vec2 mid = s.apply(r.centre());
        const double w = r.width() * sx, h = r.height() * sy;
        const SDL_FRect dst{static_cast<float>(mid.x - w / 2), static_cast<float>(mid.y - h / 2),
                            static_cast<float>(w), static_cast<float>(h)};
        const SDL_FPoint centre{dst.w / 2.0f, dst.h / 2.0f};
        // With a = 0, b = 2, c = -2 and d = 0, both scales are 2 and the angle is 90 degrees; a 10
        // x 4 rectangle is copied as 20 x 8 and turned about its centre.
        const double angle = std::atan2(s.b, s.a) * 180.0 / M_PI;
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        SDL_RenderCopyExF(target, tex, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
        return;
    }

    // Left for this path are skewed or mirrored rotations and turned plain fills. The corners run
    // round the shape, so triangles 0-1-2 and 0-2-3 share a diagonal and cover it once.
    const Vec2 p[4] = {s.apply({r.xMin, r.yMin}), s.apply({r.xMax, r.yMin}), s.apply({r.xMax, r.yMax}),
                       s.apply({r.xMin, r.yMax})};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{{static_cast<float>(p[i].x), static_cast<float>(p[i].y)}, col, uv[i]};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    // An earlier copy may have left its tint on the texture, which would multiply with the vertex
    // colours.
    if (tex) {
        // Geometry takes its colour from the vertices only.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(target, tex, v, 4, indices, 6);
}

} // namespace engine::platform::sdlDraw
