/*
 * Supplies random whole numbers from one replaceable source shared by the program. Random::Range
 * draws from it through Below, so seeding again or setting a ScriptedSource changes what later
 * calls get. Until then it is a Pcg32Source with seed 1, which gives the same sequence in each
 * run.
 */
#include "Random.h"

#include <chrono>
#include <random>

namespace eng {

Pcg32Source::Pcg32Source(uint64_t seed) {
    // The final 1 makes the increment odd, which the generator needs to run through all 2^64
    // states.
    inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    state_ = 0;
    Next();
    state_ += seed;
    Next();
}

uint32_t Pcg32Source::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for a 32-bit value, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Pcg32Source::Below(int n) {
    if (n <= 1) return 0;
    const uint32_t bound = static_cast<uint32_t>(n);
    // Rejection sampling: drop the top sliver so every value is equally likely.
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        uint32_t r = Next();
        // For n = 10 the threshold is 6: draws 0 to 5 are thrown away, and the 4294967290 left
        // divide evenly by 10.
        if (r >= threshold) return static_cast<int>(r % bound);
    }
}

int ScriptedSource::Below(int n) {
    if (n <= 1) return 0;
    if (next_ >= values_.size()) return 0;
    int v = values_[next_++] % n;
    // The remainder keeps the sign of the scripted value: -3 with n = 5 gives -3, moved up to 2.
    return v < 0 ? v + n : v;
}

namespace {
std::unique_ptr<RandomSource>& Current() {
    static std::unique_ptr<RandomSource> source = std::make_unique<Pcg32Source>(1);
    return source;
}
} // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns its minimum without using up a draw. Otherwise the span must fit in
    // an int.
    if (maxExclusive <= minInclusive) return minInclusive;
    return minInclusive + Current()->Below(maxExclusive - minInclusive);
}

uint64_t Random::FreshSeed() {
    std::random_device device;
    const uint64_t entropy = (static_cast<uint64_t>(device()) << 32) ^ device();
    const uint64_t clock = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Mixed through the generator itself, so that close clock readings give far-apart seeds.
    Pcg32Source mix(entropy ^ (clock * 0x9E3779B97F4A7C15ull));
    const uint64_t wide = static_cast<uint64_t>(mix.Next()) << 32 | mix.Next();
    return wide % 1000000000000ull; // twelve digits: easy to read out and type back as --seed
}

// The old source is destroyed here, so a reference taken from Source() before this must not be
// used again.
void Random::SetSource(std::unique_ptr<RandomSource> source) { Current() = std::move(source); }
void Random::Seed(uint64_t seed) { Current() = std::make_unique<Pcg32Source>(seed); }
RandomSource& Random::Source() { return *Current(); }

} // namespace eng
