#pragma once
// Which AdSense account the browser build shows ads for: the build's (PEA_ADSENSE_*), or, for
// testing, one given on the page's address (?ads=web&ad-client=...&ad-banner=...).

#include "main/globals.hpp"

#include <optional>
#include <string>
#include <vector>

namespace game::webAccount {

// "ca-pub-" and 10 to 20 digits; a display unit's slot: 1 to 20 digits.
bool isPublisherId(const std::string& text);
bool isSlotId(const std::string& text);
// An id of the right shape that is no account: all its digits zero.
bool isPlaceholder(const std::string& id);

struct Account {
    std::string publisherId, bannerSlot;
    bool test = false; // the API's test mode: no real ads are asked for
};

// Whether the build itself has a real account: the browser build then shows web ads by default.
bool buildHasAccount(const std::string& buildPublisherId);

// The account for ?ads=web. The build's own one wins, so that no address can send its
// earnings elsewhere (an address's ids are then ignored, with a console line); without one,
// valid ids from the address (a bad one gets a console line) or the build's placeholders, in
// the API's test mode.
Account choose(const std::string& buildPublisherId, const std::string& buildSlot,
               const std::optional<std::string>& addressPublisherId,
               const std::optional<std::string>& addressSlot);

// The waterfall of the browser build with web ads: AdSense alone.
std::vector<WaterfallEntry> order(const Account& account);

} // namespace game::webAccount
