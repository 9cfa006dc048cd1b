#pragma once

#include <string>

namespace Corvel {

/// Decides once whether the player is a new one, and holds to that for good.
class DtsNewUserLatch {
public:
    /// An account that was taken over from another device is never new.
    static void MarkInstallMerged();

    explicit DtsNewUserLatch(std::string key) : _key(std::move(key)) {}

    bool IsEligible() const { return _isEligible; }
    void Ensure(int gameCountSnapshot);
    void InvalidateForAccountMerge() { Latch(false); }
    void DebugReset();

private:
    void Latch(bool isEligible);

    std::string _key;
    bool _isEligible = false;
};

} // namespace Corvel
