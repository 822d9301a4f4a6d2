#pragma once
// Random integers uniform in [0, n). The seeded source is a PCG32 generator with its own
// range reduction (no standard-library distribution), so the same seed gives the same
// numbers on every compiler and CPU. Tests swap in a scripted source.
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A value in [0, n); n >= 1.
    virtual int Below(int n) = 0;
};

class Pcg32Source : public RandomSource {
public:
    explicit Pcg32Source(uint64_t seed);
    uint32_t Next();
    int Below(int n) override;

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// Returns the scripted values in turn, each taken modulo its range, then 0 once used up.
class ScriptedSource : public RandomSource {
public:
    explicit ScriptedSource(std::vector<int> values = {}) : values_(std::move(values)) {}
    void Push(int v) { values_.push_back(v); }
    int Below(int n) override;
    size_t Used() const { return next_; }

private:
    std::vector<int> values_;
    size_t next_ = 0;
};

class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static void SetSource(std::unique_ptr<RandomSource> source);
    static void Seed(uint64_t seed);
    // A seed that differs from launch to launch (the system's entropy mixed with the clock).
    static uint64_t FreshSeed();
    static RandomSource& Source();
};

} // namespace eng
