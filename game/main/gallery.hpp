#pragma once
// The prize gallery overlay: every prize, 30 to a page, owned ones as their pictures and the
// others as blanks, read from the player record when it opens, with the count collected
// ("N / 98") and the page shown ("PAGE 1 / 4") along the bottom. Lives in the menu's view.

#include "engine/DisplayObject.hpp"

namespace game {

// Builds the overlay in the parent group and shows page 1.
void forgeGallery(const engine::GroupRef& parent);
// Removes the open overlay, if any.
void destroyGallery();

namespace gallery {
// The open overlay (null when closed), its pages and the page shown (1-based).
engine::GroupRef overlay();
int pageCount();
int currentPage();
} // namespace gallery

} // namespace game
