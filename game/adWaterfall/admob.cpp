/*
 * Holds the single AdMob adapter, built on the first call.
 */
#include "adWaterfall/admob.hpp"

#include "adWaterfall/unitAdapter.hpp"

namespace game::admob {

AdAdapter& adapter() {
    static UnitAdapter instance(kNetwork);
    return instance;
}

} // namespace game::admob
