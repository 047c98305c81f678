/*
 * Records each address, then hands it to the opener if one is set.
 */
#include "engine/Platform.hpp"

#include "engine/Console.hpp"

namespace engine {

void Platform::openURL(const std::string& url) {
    opened_.push_back(url);
    if (opener_ && !opener_(url)) console::print("COULD NOT OPEN ADDRESS: " + url);
}

} // namespace engine
