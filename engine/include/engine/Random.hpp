#pragma once
// The one shared random generator.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    void seed(std::uint64_t s) { gen_.seed(s); }
    // Seeds from the clock in whole seconds, unless a fixed seed was set for the run.
    void seedFromClock();
    void fixSeed(std::uint64_t s) {
        fixed_ = true;
        seed(s);
    }
    bool seedFixed() const { return fixed_; }
    void discard(int n) { gen_.discard(static_cast<unsigned long long>(n)); }

    // A whole number from a to b, both ends included.
    long long integer(long long a, long long b);
    // A number in [0, 1).
    double uniform();

private:
    std::mt19937_64 gen_{1};
    bool fixed_ = false;
};

} // namespace engine
