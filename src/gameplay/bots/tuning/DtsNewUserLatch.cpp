/*
 * Stores the first answer to whether the player is new, and reads it back on later starts. An
 * account merge overrules it.
 */
#include "gameplay/bots/tuning/DtsNewUserLatch.h"

#include "core/storage/VandorStorage.h"

namespace Corvel {
namespace {

constexpr std::string_view InstallMergedKey = "DTS.InstallMerged";
constexpr std::string_view Eligible = "v1:new";
constexpr std::string_view Ineligible = "v1:existing";

} // namespace

void DtsNewUserLatch::MarkInstallMerged() {
    VandorStorage::SetInt(InstallMergedKey, 1);
}

void DtsNewUserLatch::Ensure(int gameCountSnapshot) {
    const std::string stored = VandorStorage::GetString(_key);
    // The install's mark comes first, so it outranks a stored "new".
    if (VandorStorage::GetInt(InstallMergedKey) == 1 || stored == Ineligible) {
        _isEligible = false;
    } else if (stored == Eligible) {
        _isEligible = true;
    } else {
        // No games played makes the player new; one is enough for existing.
        Latch(gameCountSnapshot < 1);
    }
}

void DtsNewUserLatch::DebugReset() {
    VandorStorage::DeleteKey(_key);
    _isEligible = false;
}

void DtsNewUserLatch::Latch(bool isEligible) {
    _isEligible = isEligible;
    VandorStorage::SetString(_key, isEligible ? Eligible : Ineligible);
}

} // namespace Corvel
