/*
 * Draws the prize collection as an overlay in the parent group and turns its pages. forgeGallery
 * builds all pages at once and leaves only the first visible, so turnPage just switches visibility
 * and redraws the page label. The order of building matters, since later objects lie above earlier
 * ones: backdrop, frame, pages, labels, close button and, last, the arrows. Overlay, pages and
 * current page live in one shared state, which destroyGallery clears. Positions inside the overlay
 * are relative to the gallery origin.
 */
#include "main/gallery.hpp"

#include "config/sharedGeometry.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "utility/factory.hpp"
#include "utility/fileParsing.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

namespace game {

namespace {

// page counts from 1, so the group shown is pages[page - 1]; with no pages it stays 1.
struct Gallery {
    engine::GroupRef overlay;
    std::vector<engine::GroupRef> pages;
    int page = 1;
    engine::GroupRef pageLabel;
} state;

// The frame's bottom border carries two counts: prizes collected, and the page shown.
constexpr double kCountsY = 454;
constexpr double kCollectedX = -205, kPageX = 205;
constexpr double kCountsSize = 30;

// Under the page arrows, which stay the overlay's topmost objects.
engine::GroupRef countLabel(const std::string& text, double x, const std::string& name) {
    auto label = factory::forgeShadowText(text, "main", kCountsSize);
    label->name = name;
    label->setPosition(x, kCountsY);
    const auto& kids = state.overlay->children();
    // While the gallery is being built there is no arrow yet: the search ends past the last child
    // and the label goes on top. Later calls find the left arrow and slip the label in beneath it.
    const auto arrows =
        std::find_if(kids.begin(), kids.end(), [](const engine::ObjectRef& c) { return c->name == "left"; });
    state.overlay->insertAt(static_cast<size_t>(arrows - kids.begin()), label);
    return label;
}

void drawPageLabel() {
    // The label is made anew at each page turn, so the old one has to go or both would show.
    if (state.pageLabel) state.pageLabel->removeSelf();
    state.pageLabel =
        countLabel("PAGE " + std::to_string(state.page) + " / " + std::to_string(state.pages.size()), kPageX,
                   "page_number");
}

std::string picture(int n, bool awarded) {
    return std::string("assets/images/gallery/") + (awarded ? "awarded" : "blank") + "/prize" +
           std::to_string(n) + ".png";
}

void turnPage(int step) {
    dispatch("button_sound");
    // With no prizes there is no page, and the index below would fall outside the list.
    if (state.pages.empty()) return;
    // Hidden before the number changes, as the number is what finds the page.
    state.pages[static_cast<size_t>(state.page - 1)]->isVisible = false;
    const int count = static_cast<int>(state.pages.size());
    state.page += step;
    // Wraps round at both ends: with 4 pages, one back from 1 gives 0 and so 4, and one on from 4
    // gives 5 and so 1. This relies on steps of a single page.
    if (state.page < 1) state.page = count;
    if (state.page > count) state.page = 1;
    state.pages[static_cast<size_t>(state.page - 1)]->isVisible = true;
    drawPageLabel();
}

engine::ImageRef arrow(const char* file, const char* name, double x, int step) {
    auto img = rt().display().newImageRect(state.overlay, file, 328, 316);
    img->name = name;
    // Brings the 328 by 316 picture down to 98.4 by 94.8.
    img->setScale(0.3, 0.3);
    img->setPosition(x, 0);
    img->addEventListener("tap", engine::makeHandler([step](const engine::Event&) {
                              turnPage(step);
                              return true;
                          }));
    return img;
}

// "Export progress" and "Import progress", above the frame at its two ends (the backdrop
// between them still closes the gallery): each dispatches its event (answered by the storage
// notices) after its click.
void copyButtons() {
    constexpr double kInset = 24, kY = 30;
    for (const auto& [text, event, left] : {std::tuple{"EXPORT PROGRESS", "export_progress_hit", true},
                                            std::tuple{"IMPORT PROGRESS", "import_progress_hit", false}}) {
        auto label = factory::forgeShadowText(text, "main", 24);
        label->name = event;
        // Labels are placed by their centre, so adding half the width keeps the outer edge 24 from
        // the side: a label 200 wide is centred at 124, or at 124 short of the design width. The
        // origin is taken off below because the overlay itself is shifted by it.
        const double half = label->contentBounds().width() / 2;
        label->setPosition((left ? kInset + half : geometry::kDesignWidth - kInset - half) -
                               geometry::kGalleryOrigin.x,
                           kY - geometry::kGalleryOrigin.y);
        label->addEventListener("tap", engine::makeHandler([name = std::string(event)](const engine::Event&) {
                                    dispatch("button_sound");
                                    dispatch(name);
                                    return true;
                                }));
        state.overlay->insert(label);
    }
}

} // namespace

void forgeGallery(const engine::GroupRef& parent) {
    // Allows one gallery at a time, and empties the page list, from whose length the new pages
    // take their numbers.
    destroyGallery();
    auto& d = rt().display();
    // One reading serves all the pictures and the count, so they agree; a prize awarded later
    // shows only when the gallery is built again.
    const fileParsing::Json record = fileParsing::getUserData();

    state.overlay = d.newGroup(parent);
    state.overlay->name = "gallery";
    state.overlay->setPosition(geometry::kGalleryOrigin.x, geometry::kGalleryOrigin.y);

    // The backdrop takes every touch, so nothing of the menu reacts while the gallery is open;
    // a tap that reaches it (anywhere but the arrows) closes the gallery.
    auto backdrop = d.newRect(state.overlay, 0, 0, geometry::kDesignWidth, geometry::kDesignHeight);
    backdrop->name = "backdrop";
    backdrop->setFillColor(0, 0, 0, 0.5);
    backdrop->addEventListener("touch", engine::makeHandler([](const engine::Event&) { return true; }));
    backdrop->addEventListener("tap", engine::makeHandler([](const engine::Event&) {
                                   destroyGallery();
                                   return true;
                               }));

    d.newImageRect(state.overlay, "assets/images/background/galleryframe.png",
                   geometry::kGalleryFrameSize.width, geometry::kGalleryFrameSize.height)
        ->name = "frame";

    int column = 0, row = 0, owned = 0;
    engine::GroupRef page;
    for (int n = 1; n <= NUM_PRIZES; ++n) {
        // A page is made when a prize needs it, so a full last page leaves no empty one behind it:
        // at 30 a page, 98 prizes give pages of 30, 30, 30 and 8, and 60 prizes give two.
        if (!page) {
            page = d.newGroup(state.overlay);
            page->name = "page" + std::to_string(state.pages.size() + 1);
            state.pages.push_back(page);
        }
        const bool awarded = fileParsing::isPrizeAwarded(record, n);
        owned += awarded;
        auto img = d.newImage(page, picture(n, awarded));
        const double larger = std::max(img->width(), img->height());
        // Fits the larger side to the cell and keeps the proportions; a picture without a size is
        // left at scale 1.
        const double s = larger > 0 ? geometry::kGalleryCellSize / larger : 1;
        img->setScale(s, s);
        img->setPosition(geometry::kGalleryFirstCell.x + geometry::kGalleryColumnStep * column,
                         geometry::kGalleryFirstCell.y + geometry::kGalleryRowStep * row);
        img->props["prize"] = n;
        // Cells fill along a row, then row by row. Clearing page after the last row makes the next
        // prize open a new one.
        if (++column == geometry::kGalleryColumns) {
            column = 0;
            if (++row == geometry::kGalleryRows) {
                row = 0;
                page = nullptr;
            }
        }
    }
    for (auto& p : state.pages)
        p->isVisible = false;
    state.page = 1;
    if (!state.pages.empty()) state.pages.front()->isVisible = true;

    countLabel(std::to_string(owned) + " / " + std::to_string(NUM_PRIZES), kCollectedX, "collected");
    drawPageLabel();

    copyButtons();
    // A tap anywhere closes the gallery, but a player looks for a way out: the close button
    // on the frame's corner says where it is.
    auto close = d.newImageRect(state.overlay, "assets/images/buttons/galleryclose.png",
                                geometry::kGalleryCloseSize, geometry::kGalleryCloseSize);
    close->name = "close";
    close->setPosition(geometry::kGalleryClose.x, geometry::kGalleryClose.y);
    close->addEventListener("tap", engine::makeHandler([](const engine::Event&) {
                                dispatch("button_sound");
                                destroyGallery();
                                return true;
                            }));

    // The left arrow is made before the right: countLabel puts later labels just beneath the left
    // one, and so beneath both.
    arrow("assets/images/buttons/pageleft.png", "left", -325, -1);
    arrow("assets/images/buttons/pageright.png", "right", 335, +1);

    // No banner while the gallery is up: the taps that close it land where the banner was.
    dispatch("coverAd", {{"target", engine::ObjectRef(state.overlay)}});
}

void destroyGallery() {
    if (state.overlay) state.overlay->removeSelf();
    // Drops the handles to the removed objects and sets the page back to 1. With nothing open it
    // only resets the state, which is why forgeGallery can call it unasked.
    state = Gallery{};
}

// Also null when the overlay was removed along with its parent and destroyGallery has not run.
engine::GroupRef gallery::overlay() {
    return state.overlay && !state.overlay->isRemoved() ? state.overlay : nullptr;
}
int gallery::pageCount() {
    return static_cast<int>(state.pages.size());
}
int gallery::currentPage() {
    return state.page;
}

} // namespace game
