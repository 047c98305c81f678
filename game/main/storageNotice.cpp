/*
 * Shows the player one card at a time about stored progress: a failed save, a record in use
 * elsewhere, or the result of an export or import. Listeners registered once at start-up turn
 * events into a title, a sentence and buttons, and every card goes through the same builder, which
 * takes down the one before it. The current card and the told-once flag are shared by all of them
 * and start afresh with each initialization.
 */
#include "main/storageNotice.hpp"

#include "config/config.hpp"
#include "engine/Console.hpp"
#include "gameplay/popupParts.hpp"
#include "main/app.hpp"
#include "main/gallery.hpp"
#include "main/globals.hpp"
#include "utility/factory.hpp"
#include "utility/fileParsing.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::storageNotice {

namespace {

// The card on the screen, empty after close(). A group removed by other means would still be held
// here, which is why shown() also asks isRemoved().
engine::GroupRef card;

// Does nothing when no card is held, so show() can call it first without asking.
void close() {
    if (card) card->removeSelf();
    card.reset();
}

struct Button {
    std::string file;
    std::function<void()> action;
};

// The card: a darkened screen that takes every touch, the popups' frame, a title, a sentence
// and its buttons.
void show(const std::string& name, const std::string& title, const std::string& body,
          std::vector<Button> buttons) {
    // Has to come before `card` is assigned again: the old group would otherwise stay in the
    // overlay with no reference left here to remove it.
    close();
    // The popups' card (backdrop, frame, no banner beside it) above every scene, its backdrop
    // darker: the game behind it waits on the player's answer.
    card = popupParts::build(rt().overlay());
    card->name = name;
    for (const auto& c : card->children())
        if (c->name == "backdrop") c->setFillColor(0, 0, 0, 0.6);
    // A card shown during start-up comes before the ad waterfall listens: it is announced
    // again at the next frame.
    rt().timers().performWithDelay(0, [weak = std::weak_ptr<engine::DisplayObject>(card)] {
        // The timer holds the card weakly, so one closed before the next frame is not kept alive
        // or announced. isRemoved() covers one that is off the screen but still referenced
        // somewhere.
        engine::ObjectRef c = weak.lock();
        if (c && !c->isRemoved()) dispatch("coverAd", {{"target", c}});
    });
    auto heading = factory::forgeShadowText(title, "main", 48);
    heading->name = "title";
    heading->setPosition(384, 330);
    card->insert(heading);
    auto text = factory::newText(body, 32, "main", 580, 300);
    text->name = "message";
    text->setPosition(384, 540);
    text->setFillColor(config::kBarColor[0], config::kBarColor[1], config::kBarColor[2]);
    card->insert(text);
    // Two buttons stand at x 250 and 518, each 134 from the title's centre at 384. Any other
    // number keeps the x that popupParts::button gave.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto b = popupParts::button(card, buttons[i].file, 730, std::move(buttons[i].action));
        if (buttons.size() == 2) b->x = i == 0 ? 250 : 518;
    }
}

void show(const std::string& name, const std::string& title, const std::string& body,
          const std::string& button, std::function<void()> action) {
    show(name, title, body, {{button, std::move(action)}});
}

// A card that only informs: its one button closes it and changes nothing else.
void tell(const std::string& name, const std::string& title, const std::string& body) {
    show(name, title, body, "resume.png", [] { close(); });
}

// Export offers the copy and import asks for it under this one name, so the two must stay the
// same.
constexpr const char* kCopyFile = "prize-egg-arcade-progress.json";

// Level 3 with 1 prize reads "level 3 and 1 prize"; with 0 or 2 it reads "prizes".
std::string progressText(int level, int prizes) {
    return "level " + std::to_string(level) + " and " + std::to_string(prizes) +
           (prizes == 1 ? " prize" : " prizes");
}

// Reached both from an import made at once and from one the player confirmed. An import that could
// not be saved still counts as made, and the card adds a sentence saying so.
void imported(const fileParsing::ImportCheck& c) {
    destroyGallery(); // it showed the record as it was
    tell("imported", "PROGRESS IMPORTED",
         "You are at " + progressText(c.level, c.prizes) + "." +
             (c.outcome == fileParsing::ImportCheck::Outcome::ImportedNotSaved ? " It cannot be saved yet."
                                                                               : ""));
}

void onExport(const engine::Event&) {
    const fileParsing::Json record = fileParsing::getUserData();
    int prizes = 0;
    // Prize numbers start at 1, so with the 98 set at start-up the last one asked about is 98.
    for (int n = 1; n <= NUM_PRIZES; ++n)
        prizes += fileParsing::isPrizeAwarded(record, n);
    const auto offered = rt().platform().offerFile(kCopyFile, fileParsing::exportProgress());
    // On failure the console line carries the reason as well, while the card names only the place.
    if (!offered.ok) {
        engine::console::print("PROGRESS NOT EXPORTED: " + offered.where + " (" + offered.reason + ")");
        tell("exported", "NOT EXPORTED", "Your progress could not be written to " + offered.where + ".");
        return;
    }
    tell("exported", "PROGRESS EXPORTED",
         "Your " + progressText(fileParsing::levelOf(record), prizes) + " are kept in " + offered.where +
             ". Import progress brings them back.");
}

// The work happens in the callback, once the platform has a result. It first tries the import
// without permission to lose progress, and asks the player only when that is the outcome.
void onImport(const engine::Event&) {
    rt().platform().pickFile(kCopyFile, [](engine::files::ReadResult read) {
        // The player backed out of picking, so no card is shown. Any other missing file gets a
        // card naming the folder that was looked in.
        if (read.status == engine::files::ReadStatus::Missing && read.reason == "cancelled") return;
        if (read.status != engine::files::ReadStatus::Ok) {
            tell("import_refused", "NOT IMPORTED",
                 read.status == engine::files::ReadStatus::Missing
                     ? "There is no " + std::string(kCopyFile) + " in " +
                           engine::files::utf8(rt().platform().copiesDir()) + "."
                     : "That file cannot be read (" + read.reason + "). Nothing changed.");
            return;
        }
        // Shared, because the confirm button's action needs the text after this callback has
        // returned.
        auto text = std::make_shared<std::string>(std::move(read.bytes));
        // With false, a copy that would lose progress comes back as WouldLoseProgress; the
        // question's play button repeats the call with true.
        const auto c = fileParsing::importProgress(*text, false);
        using O = fileParsing::ImportCheck::Outcome;
        if (c.outcome == O::Refused) {
            tell("import_refused", "NOT IMPORTED",
                 "That file is not Prize Egg Arcade progress (" + c.reason + "). Nothing changed.");
        } else if (c.outcome == O::WouldLoseProgress) {
            show("import_confirm", "REPLACE PROGRESS?",
                 "The file has " + progressText(c.level, c.prizes) + "; you have " +
                     progressText(c.currentLevel, c.currentPrizes) + ". Replace yours with it?",
                 {{"play.png", [text] { imported(fileParsing::importProgress(*text, true)); }},
                  {"quit.png", [] { close(); }}});
        } else {
            // The call above has already imported the record here, so only the telling is left.
            imported(c);
        }
    });
}

// Told once a run, whichever way the failure was heard of.
bool toldNotSaved = false;

// The store's event and the platform's storage report both end here, so one flag covers the two: a
// second report shows nothing, even with another reason, until initialize() clears the flag.
void notSaved(const std::string& reason) {
    if (toldNotSaved) return;
    toldNotSaved = true;
    show("not_saved", "PROGRESS NOT SAVED",
         reason + " Your wins count while the game is open, and it keeps trying to save them.", "resume.png",
         [] { close(); });
}

void onNotSaved(const engine::Event& e) {
    notSaved(e.string("reason"));
}

// The platform's reports: the browser's storage refused a write, or another tab took the
// record over.
void onSystemEvent(const engine::Event& e) {
    const std::string& type = e.string("type");
    if (type == "storageProblem") {
        notSaved(e.string("reason"));
    } else if (type == "documentsTakenAway") {
        // The store learns of the loss before the card appears, since the card's button asks that
        // same store to take the record over.
        fileParsing::recordTakenAway();
        showInUse();
    }
}

} // namespace

// The button does not close the card itself. That is left to the callback given to takeOverRecord,
// so the card stays up until the store calls it.
void showInUse() {
    show("in_use", "ALREADY OPEN", "Prize Egg Arcade is already open in another window. Play here instead?",
         "play.png", [] {
             // The menu behind the card shows nothing of the record: the map and the gallery
             // read it when they open.
             fileParsing::takeOverRecord([] { close(); });
         });
}

bool shown() {
    return card && !card->isRemoved();
}

void initialize() {
    card.reset();
    toldNotSaved = false;
    rt().bus().addEventListener("progress_not_saved", engine::makeListener(onNotSaved));
    rt().bus().addEventListener("system", engine::makeListener(onSystemEvent));
    rt().bus().addEventListener("export_progress_hit", engine::makeListener(onExport));
    rt().bus().addEventListener("import_progress_hit", engine::makeListener(onImport));
    // Needs claimRecord() to have run, as it has in start-up. The listeners hear only later
    // reports, so a record already held elsewhere must be asked about here.
    if (fileParsing::recordInUse()) showInUse();
}

} // namespace game::storageNotice
