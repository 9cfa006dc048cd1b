/*
 * Takes a legacy sticky id off the account once it is no longer needed, working from a pending
 * entry that StickyIdDeviceMigrator keeps in the preferences. EnsureLegacyStickyIdUnlinkedAsync
 * checks that entry and contains failures, while UnlinkLegacyIdAsync does the server work and
 * fetches the account again to verify it. The entry is cleared when the id is gone or moot, and
 * otherwise stays for another try. Only tries that reach a verdict without success are counted,
 * and too many of them end in giving up.
 */
#include "backend/identity/migration/LegacyAccountMigration.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/identity/migration/StickyIdDeviceMigrator.h"
#include "engine/data/Enum.h"

#include <fmt/format.h>

namespace Corvel::Backend {

namespace {

// Calls one to four log a warning and keep the entry. When the stored count goes from 4 to 5, the
// test 5 < 5 fails and the unlink is abandoned.
constexpr int MaxUnlinkAttempts = 5;

void CountFailedUnlink(const std::string& retryLine, const std::string& whyGivenUp) {
    const int attempts = StickyIdDeviceMigrator::IncrementUnlinkAttempts();
    if (attempts < MaxUnlinkAttempts) {
        NakamaLogger::Auth().Warn(fmt::format("{} (attempt {}/{}).", retryLine, attempts, MaxUnlinkAttempts));
        return;
    }
    // Must be logged before the entry is abandoned, because the pending id it shows is deleted
    // there.
    NakamaLogger::Auth().Error(fmt::format("Sticky-id unlink of legacy id '{}' given up after {} launches: {}",
                                           NakamaLogger::Fingerprint(StickyIdDeviceMigrator::PendingUnlinkLegacyId()),
                                           attempts, whyGivenUp));
    StickyIdDeviceMigrator::AbandonPendingUnlink();
}

void NoteLegacyIdNotOnAccount(const std::string& shownId, const std::string& signedInUser) {
    const std::string recordedUser = StickyIdDeviceMigrator::PendingUnlinkUserId();
    // With no recorded user, or with the recorded one signed in, a missing id means the work is
    // done. If the entry names user A and B is signed in, the id may still be on A, so the entry
    // stays and the try is counted.
    if (recordedUser.empty() || recordedUser == signedInUser) {
        NakamaLogger::Auth().Info(
            fmt::format("Sticky-id unlink: legacy sticky id '{}' is not on account '{}'; nothing to unlink.", shownId,
                        signedInUser));
        StickyIdDeviceMigrator::ClearPendingUnlink();
        return;
    }
    CountFailedUnlink(
        fmt::format("Sticky-id unlink of legacy id '{}' is pending for account '{}' but the current account "
                    "is '{}'; will retry when that account is active again",
                    shownId, recordedUser, signedInUser),
        fmt::format("its account '{}' has not been active again (deleted or merged away). If that account "
                    "still exists it may still carry the legacy id.",
                    recordedUser));
}

// Counts towards the same limit as a wrong account does, so a mix of both kinds uses up the tries
// together.
void NoteUnlinkDidNotStick(const std::string& shownId, const std::string& signedInUser, UnlinkDeviceStatus status) {
    CountFailedUnlink(
        fmt::format("Sticky-id unlink of legacy id '{}' did not stick (status: {}); the id is still on the "
                    "account. Retrying on the next launch",
                    shownId, Enum::Name(status)),
        fmt::format("the unlink did not stick (last status: {}) and account '{}' still carries the legacy "
                    "id — typically because it is the account's only login method. Older builds and "
                    "colliding devices can still reach this account through that id.",
                    Enum::Name(status), signedInUser));
}

} // namespace

Task<> LegacyAccountMigration::EnsureLegacyStickyIdUnlinkedAsync(CancellationToken token) {
    const std::string legacyId = StickyIdDeviceMigrator::PendingUnlinkLegacyId();
    if (legacyId.empty()) {
        co_return;
    }
    // Going on would unlink the id this device uses now, so the entry is dropped instead.
    if (legacyId == DeviceId()) {
        NakamaLogger::Auth().Warn(
            "Sticky-id unlink skipped: the pending legacy id equals the current device id. Clearing it.");
        StickyIdDeviceMigrator::ClearPendingUnlink();
        co_return;
    }
    try {
        co_await UnlinkLegacyIdAsync(legacyId, token);
    } catch (const std::exception& error) {
        // A failed request keeps the entry and does not raise the count, so being offline for many
        // launches never leads to giving up.
        PassOnCancellation(token);
        NakamaLogger::Auth().Warn(
            fmt::format("Sticky-id unlink of legacy id '{}' failed: {}. Retrying on the next launch.",
                        NakamaLogger::Fingerprint(legacyId), error.what()));
    }
}

Task<> LegacyAccountMigration::UnlinkLegacyIdAsync(std::string legacyId, CancellationToken token) {
    if (!Accounts()->IsReady()) {
        NakamaLogger::Auth().Warn("Sticky-id unlink deferred: IAccountClient is not ready.");
        co_return;
    }
    const std::string shownId = NakamaLogger::Fingerprint(legacyId);
    const Account account = co_await Accounts()->GetAccountAsync(token);
    // An account without user data gives a placeholder that matches no recorded id, so a pending
    // entry with a known user is not cleared by mistake.
    const std::string signedInUser = account.User ? account.User->Id : "<none>";
    if (!HasDevice(account, legacyId)) {
        NoteLegacyIdNotOnAccount(shownId, signedInUser);
        co_return;
    }
    const UnlinkDeviceResult unlinked = co_await Accounts()->UnlinkDeviceAsync(legacyId, /*force=*/false, token);
    // The fresh account decides whether the unlink worked. The returned status only goes into the
    // messages.
    if (HasDevice(co_await Accounts()->GetAccountAsync(token), legacyId)) {
        NoteUnlinkDidNotStick(shownId, signedInUser, unlinked.Status);
        co_return;
    }
    NakamaLogger::Auth().Info(
        fmt::format("Sticky-id transition hardened: legacy sticky id '{}' unlinked from the account "
                    "and verified gone. Older builds can no longer reach it through that id.",
                    shownId));
    // Cleared only after the check above. Doing so earlier would lose the id if the unlink had not
    // taken effect.
    StickyIdDeviceMigrator::ClearPendingUnlink();
}

} // namespace Corvel::Backend
