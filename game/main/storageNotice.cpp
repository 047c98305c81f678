#include "main/storageNotice.hpp"

#include "config/config.hpp"
#include "gameplay/popupParts.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "utility/factory.hpp"
#include "utility/fileParsing.hpp"

#include <string>

namespace game::storageNotice {

namespace {

engine::GroupRef card;

void close() {
    if (card) card->removeSelf();
    card.reset();
}

// The card: a darkened screen that takes every touch, the popups' frame, a title, a sentence
// and one button.
void show(const std::string& name, const std::string& title, const std::string& body,
          const std::string& button, std::function<void()> action) {
    close();
    auto& d = rt().display();
    card = d.newGroup(rt().overlay());
    card->name = name;
    auto backdrop = d.newRect(card, 384, 568, 768, 1136);
    backdrop->setFillColor(0, 0, 0, 0.6);
    backdrop->addEventListener("touch", engine::makeHandler([](const engine::Event&) { return true; }));
    backdrop->addEventListener("tap", engine::makeHandler([](const engine::Event&) { return true; }));
    popupParts::image(card, "popupframe.png", 750, 754, popupParts::kMiddleY)->name = "frame";
    auto heading = factory::forgeShadowText(title, "main", 48);
    heading->name = "title";
    heading->setPosition(384, 330);
    card->insert(heading);
    auto text = factory::newText(body, 36, "main", 560, 280);
    text->name = "message";
    text->setPosition(384, 540);
    text->setFillColor(config::kBarColor[0], config::kBarColor[1], config::kBarColor[2]);
    card->insert(text);
    popupParts::button(card, button, 730, std::move(action));
}

// Told once a run, whichever way the failure was heard of.
bool toldNotSaved = false;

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
        fileParsing::recordTakenAway();
        showInUse();
    }
}

} // namespace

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
    if (fileParsing::recordInUse()) showInUse();
}

} // namespace game::storageNotice
