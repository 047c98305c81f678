/*
 * Ends a game with the lose popup, or adds one random egg to the won ones and opens the win popup.
 */
#include "scenes/gameEnding.hpp"

#include "gameplay/loseMenu.hpp"

namespace game::gameEnding {

void showResult(const engine::GroupRef& view, const std::string& tag, bool won, std::vector<EggKind>& wonEggs,
                const popupParts::Standing& standing) {
    if (!won) {
        loseMenu::initialize(view, standing);
        return;
    }
    winMenu::initialize(view, tag);
    wonEggs.push_back(winMenu::randomPrizeGameEgg());
    // Receives the whole list, earlier eggs included.
    winMenu::showEggPrizes(wonEggs);
}

} // namespace game::gameEnding
