/*
 * Decides which AdSense ids the browser build uses and turns them into a waterfall with one entry.
 * The checks look at the text of an id alone; choose combines them, preferring the build's account
 * to ids from the address.
 */
#include "adWaterfall/webAccount.hpp"

#include "adWaterfall/adsense.hpp"
#include "engine/Console.hpp"

#include <algorithm>
#include <cctype>

namespace game::webAccount {

namespace {

bool digits(const std::string& s, size_t from, size_t least, size_t most) {
    // The min keeps the unsigned subtraction from wrapping when from lies past the end.
    const size_t n = s.size() - std::min(from, s.size());
    if (from > s.size() || n < least || n > most) return false;
    return std::all_of(s.begin() + static_cast<long>(from), s.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

constexpr const char* kPrefix = "ca-pub-";

} // namespace

bool isPublisherId(const std::string& text) {
    // The 7 is the length of kPrefix and must change with it.
    return text.rfind(kPrefix, 0) == 0 && digits(text, 7, 10, 20);
}

bool isSlotId(const std::string& text) {
    return digits(text, 0, 1, 20);
}

// Looks only for a digit from 1 to 9, not at the shape, so callers pair it with a shape check.
bool isPlaceholder(const std::string& id) {
    return std::none_of(id.begin(), id.end(), [](char c) { return c >= '1' && c <= '9'; });
}

bool buildHasAccount(const std::string& buildPublisherId) {
    return isPublisherId(buildPublisherId) && !isPlaceholder(buildPublisherId);
}

Account choose(const std::string& buildPublisherId, const std::string& buildSlot,
               const std::optional<std::string>& addressPublisherId,
               const std::optional<std::string>& addressSlot) {
    if (buildHasAccount(buildPublisherId)) {
        if (addressPublisherId || addressSlot)
            engine::console::print("AD IDS ON THE ADDRESS IGNORED: the build has its own AdSense account");
        // A slot that is malformed or all zeros becomes empty, while the account stays live.
        return {buildPublisherId, isSlotId(buildSlot) && !isPlaceholder(buildSlot) ? buildSlot : "", false};
    }
    Account a{buildPublisherId, buildSlot, true};
    // An id from the address replaces the placeholder only when it has the right shape.
    auto take = [](const std::optional<std::string>& given, bool (*valid)(const std::string&),
                   const char* what, std::string& into) {
        if (!given) return;
        if (valid(*given))
            into = *given;
        else
            engine::console::print(std::string("BAD AD ") + what + " ON THE ADDRESS: " +
                                   given->substr(0, 40) + " (the build's placeholder is used)");
    };
    // Each id is judged alone: a good publisher id is taken even if the slot, say "12x", is
    // refused and the build's stays.
    take(addressPublisherId, isPublisherId, "CLIENT", a.publisherId);
    take(addressSlot, isSlotId, "BANNER", a.bannerSlot);
    return a;
}

// With an empty slot the waterfall sees no banner unit and leaves this network out for banners.
std::vector<WaterfallEntry> order(const Account& account) {
    return {{adsense::kNetwork, account.publisherId, account.bannerSlot}};
}

} // namespace game::webAccount
