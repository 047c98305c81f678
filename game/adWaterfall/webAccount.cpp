#include "adWaterfall/webAccount.hpp"

#include "adWaterfall/adsense.hpp"
#include "engine/Console.hpp"

#include <algorithm>
#include <cctype>

namespace game::webAccount {

namespace {

bool digits(const std::string& s, size_t from, size_t least, size_t most) {
    const size_t n = s.size() - std::min(from, s.size());
    if (from > s.size() || n < least || n > most) return false;
    return std::all_of(s.begin() + static_cast<long>(from), s.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

constexpr const char* kPrefix = "ca-pub-";

} // namespace

bool isPublisherId(const std::string& text) {
    return text.rfind(kPrefix, 0) == 0 && digits(text, 7, 10, 20);
}

bool isSlotId(const std::string& text) {
    return digits(text, 0, 1, 20);
}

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
        return {buildPublisherId, isSlotId(buildSlot) && !isPlaceholder(buildSlot) ? buildSlot : "", false};
    }
    Account a{buildPublisherId, buildSlot, true};
    if (addressPublisherId) {
        if (isPublisherId(*addressPublisherId))
            a.publisherId = *addressPublisherId;
        else
            engine::console::print("BAD AD CLIENT ON THE ADDRESS: " + addressPublisherId->substr(0, 40) +
                                   " (ca-pub- and digits; the build's placeholder is used)");
    }
    if (addressSlot) {
        if (isSlotId(*addressSlot))
            a.bannerSlot = *addressSlot;
        else
            engine::console::print("BAD AD BANNER ON THE ADDRESS: " + addressSlot->substr(0, 40) +
                                   " (digits; the build's placeholder is used)");
    }
    return a;
}

std::vector<WaterfallEntry> order(const Account& account) {
    return {{adsense::kNetwork, account.publisherId, account.bannerSlot}};
}

} // namespace game::webAccount
