// A few things a painting lever keeps for reuse (rectangles measured,
// panels drawn), at most N, the oldest replaced first when a new one comes.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace velmorade::app {

template <typename T, std::size_t N>
class KeptFew {
public:
    // The first one kept for which `same` holds, or null.
    template <typename Same>
    T* find(Same same) {
        for (T& kept : kept_)
            if (same(kept)) return &kept;
        return nullptr;
    }
    // Keeps `value`, in the place of the oldest once N are kept. The
    // reference holds until the next keep().
    T& keep(T value) {
        if (kept_.size() < N) return kept_.emplace_back(std::move(value));
        T& replaced = kept_[next_];
        next_ = (next_ + 1) % N;
        return replaced = std::move(value);
    }

private:
    std::vector<T> kept_;
    std::size_t next_ = 0;  // the oldest, once N are kept
};

}  // namespace velmorade::app
