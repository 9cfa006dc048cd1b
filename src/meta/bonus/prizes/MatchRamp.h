#pragma once

#include <algorithm>
#include <vector>

namespace Corvel {

/// A value that moves with experience: one entry for each game played, the last one holding from then on.
template <class T>
class MatchRamp {
public:
    MatchRamp() = default;
    MatchRamp(std::vector<T> values, T defaultValue)
        : _values(std::move(values)), _defaultValue(std::move(defaultValue)) {}

    /// Games 0 and 1 read the first entry, game n the entry n - 1; a negative count reads the last.
    T Evaluate(int matchCount) const {
        if (_values.empty()) {
            return _defaultValue;
        }
        const int last = static_cast<int>(_values.size()) - 1;
        if (matchCount < 0) {
            return _values[last];
        }
        return _values[std::min(std::max(matchCount - 1, 0), last)];
    }

    const std::vector<T>& Values() const { return _values; }

private:
    std::vector<T> _values;
    T _defaultValue{};
};

} // namespace Corvel
