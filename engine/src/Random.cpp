/*
 * Draws whole numbers and fractions from one shared generator, which the clock seeds unless fixed_
 * is set.
 */
#include "engine/Random.hpp"

#include <ctime>

namespace engine {

void Random::seedFromClock() {
    if (fixed_) return;
    seed(static_cast<std::uint64_t>(std::time(nullptr)));
}

long long Random::integer(long long a, long long b) {
    if (b < a) std::swap(a, b);
    const unsigned long long span = static_cast<unsigned long long>(b - a) + 1ULL;
    if (span == 0) return a + static_cast<long long>(gen_()); // the whole 64-bit range
    // Rejection keeps every value equally likely.
    const unsigned long long limit = gen_.max() - (gen_.max() % span + 1) % span;
    unsigned long long v;
    // With a generator maximum of 9 and a span of 4, limit is 7, so 8 and 9 are drawn again.
    do {
        v = gen_();
    } while (v > limit);
    return a + static_cast<long long>(v % span);
}

double Random::uniform() {
    // 53 bits divided by 2^53 stay below 1.
    return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace engine
