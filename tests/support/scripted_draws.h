// A scripted source of draws for tests: hands out the given values in order
// and counts how many were taken. Running past the end fails the test
// through `exhausted`, and returns 0 so the code under test goes on.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "rules/percentile_rules.h"

namespace velmorade::testing {

class ScriptedDraws : public rules::DrawSource {
public:
    ScriptedDraws() = default;
    ScriptedDraws(std::initializer_list<float> draws) : draws_(draws) {}
    explicit ScriptedDraws(std::vector<float> draws) : draws_(std::move(draws)) {}

    // The draw for which RollD100 gives `roll` (1..100): the middle of its
    // hundredth of [0, 1).
    static float ForD100(int roll) { return (static_cast<float>(roll) - 0.5f) / 100.0f; }
    // The draw for which RollUpTo(n) gives `hits` (1..n, n >= 1).
    static float ForUpTo(int n, int hits) {
        return (static_cast<float>(hits) - 0.5f) / static_cast<float>(n);
    }
    // Draws giving these percentile rolls, in order.
    static ScriptedDraws D100(std::initializer_list<int> rolls) {
        std::vector<float> d;
        for (int r : rolls) d.push_back(ForD100(r));
        return ScriptedDraws(std::move(d));
    }

    float DrawUniform() override {
        if (taken_ >= draws_.size()) {
            ++taken_;
            exhausted = true;
            return 0.0f;
        }
        return draws_[taken_++];
    }

    std::size_t taken() const { return taken_; }
    bool exhausted = false;

private:
    std::vector<float> draws_;
    std::size_t taken_ = 0;
};

}  // namespace velmorade::testing
