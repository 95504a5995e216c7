#pragma once
// Adding to the game's 32-bit counters (cash, levels played) without wrapping: a counter that would
// pass the largest or smallest int stays there. A player who has played 2147483647 levels keeps that
// count instead of seeing it turn negative, and a save never holds a wrapped value.
#include <limits>

namespace game {

/// `value` + `amount`, held at the int range's ends instead of overflowing.
constexpr int addSaturating(int value, int amount) {
    long long sum = static_cast<long long>(value) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace game
