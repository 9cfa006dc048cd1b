#pragma once

#include <vector>

namespace Corvel {

/// The stored loading times, in milliseconds: the very first one, and then the latest, oldest first.
class LoadingTimeHistory {
public:
    static constexpr int NoTime = -1;

    static std::vector<int> GetAll();
    static int FirstMs();
    static int SecondPlusAverageMs();
    static void Append(int loadingMs);
};

} // namespace Corvel
