/*
 * Holds the single AdSense adapter, built on the first call.
 */
#include "adWaterfall/adsense.hpp"

#include "adWaterfall/unitAdapter.hpp"

namespace game::adsense {

AdAdapter& adapter() {
    static UnitAdapter instance(kNetwork);
    return instance;
}

} // namespace game::adsense
