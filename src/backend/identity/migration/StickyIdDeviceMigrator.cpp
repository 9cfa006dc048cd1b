/*
 * Stores the state of the sticky-id transition in the preferences, so it outlasts a restart. One
 * group of keys says whether the legacy id still has to be tried: launches with a session arm it,
 * while a launch without one, a logout or a finished attempt can close it. The other group
 * describes an unlink still to be done on the server, with its user and its count of tries. Both
 * rest on fingerprints where the raw id is not needed.
 */
#include "backend/identity/migration/StickyIdDeviceMigrator.h"

#include "backend/client/package/NakamaLogger.h"
#include "backend/identity/IdentityService.h"
#include "engine/data/Preferences.h"

namespace Corvel::Backend {

namespace {

// Holds the mark of the device id the transition was completed for, not a plain flag. If the
// device id changes, the mark no longer matches and the transition can open again.
constexpr std::string_view MigratedToKey = "nakama.sticky_id.migrated_to";
constexpr std::string_view ArmedKey = "nakama.sticky_id.transition_armed";
constexpr std::string_view UnlinkIdKey = "nakama.sticky_id.unlink_pending";
constexpr std::string_view UnlinkUserKey = "nakama.sticky_id.unlink_pending_user";
constexpr std::string_view UnlinkAttemptsKey = "nakama.sticky_id.unlink_pending_attempts";
// Outlives the pending entry: clearing leaves it alone, and only noting a new unlink removes it.
constexpr std::string_view UnlinkAbandonedKey = "nakama.sticky_id.unlink_abandoned";

} // namespace

// The settings are kept as a reference, so they must outlive this object.
StickyIdDeviceMigrator::StickyIdDeviceMigrator(IdentityService& identityService, const NakamaSettingsAsset& settings)
    : _identityService(identityService), _settings(settings) {}

StickyIdDeviceMigrator::~StickyIdDeviceMigrator() = default;

std::string StickyIdDeviceMigrator::ReadOverride() {
    return Preferences::GetString(OverrideKey);
}

std::string StickyIdDeviceMigrator::DeviceMark() {
    const std::string deviceId = _identityService->GetDeviceId(_settings);
    // An empty id gives an empty mark, not a fingerprint of nothing, so callers can tell that the
    // id is not known yet.
    return deviceId.empty() ? "" : NakamaLogger::Fingerprint(deviceId);
}

std::string StickyIdDeviceMigrator::GetLegacyDeviceId() {
    // The override is returned as it is, without the comparison with the current id made below.
    if (std::string overridden = ReadOverride(); !overridden.empty()) {
        return overridden;
    }
    const std::string legacyId = _identityService->GetLegacyDeviceId(_settings);
    // The condition covers both tests. A legacy id equal to the current one counts as none, since
    // there is nothing to move.
    return legacyId.empty() || legacyId == _identityService->GetDeviceId(_settings) ? "" : legacyId;
}

bool StickyIdDeviceMigrator::IsMigrationComplete() {
    const std::string migratedTo = Preferences::GetString(MigratedToKey);
    // The emptiness test matters: with nothing stored and no device id, two empty texts would
    // otherwise match and count as complete.
    return (!migratedTo.empty() && migratedTo == DeviceMark()) || GetLegacyDeviceId().empty();
}

bool StickyIdDeviceMigrator::IsOpenTransition() {
    return ReadOverride().empty() && !IsMigrationComplete();
}

void StickyIdDeviceMigrator::SetMigrationComplete(bool complete) {
    if (!complete) {
        // Reopens the transition by dropping the mark. Completing it also disarms it.
        Preferences::DeleteKey(MigratedToKey);
    } else if (const std::string mark = DeviceMark(); !mark.empty()) {
        Preferences::SetString(MigratedToKey, mark);
        Preferences::DeleteKey(ArmedKey);
    } else {
        NakamaLogger::Auth().Warn(
            "Sticky-id transition: cannot record completion, the current sticky id is not available yet.");
        return;
    }
    Preferences::Save();
}

void StickyIdDeviceMigrator::NoteLaunch(bool hasStoredSession) {
    if (!IsOpenTransition()) {
        return;
    }
    if (hasStoredSession) {
        // Remembers that this device id once had a session. If the session is lost later, the next
        // launch finds the mark and still tries the legacy id.
        Preferences::SetString(ArmedKey, DeviceMark());
        Preferences::Save();
    } else if (Preferences::GetString(ArmedKey) == DeviceMark()) {
        NakamaLogger::Auth().Info(
            "No stored Nakama session, but the sticky-id transition was armed by an earlier launch "
            "that had one; keeping it pending so the legacy sticky id is still tried.");
    } else {
        // Never armed for this device id, so it is closed for good. Later launches then stop at
        // the first check.
        SetMigrationComplete(true);
        NakamaLogger::Auth().Info(
            "No stored Nakama session on this install, so there is nothing to recover through the legacy sticky id. "
            "Recording the current sticky id as migrated; the legacy id is never tried.");
    }
}

// Without this, an armed mark from an earlier launch would keep the transition open at the next
// launch without a session.
void StickyIdDeviceMigrator::NoteLogout() {
    if (IsOpenTransition()) {
        SetMigrationComplete(true);
        NakamaLogger::Auth().Info(
            "Logout while the sticky-id transition was pending: recording the current sticky id as migrated so the "
            "legacy sticky id cannot recover the account the player just left.");
    }
}

Task<LegacyMigrationChoice> StickyIdDeviceMigrator::ResolveConflictAsync(LegacyAccountConflict, CancellationToken) {
    // Whatever the conflict, the answer is Abort, so ApplyChoiceAsync merges nothing and reports
    // Aborted.
    return FromResult(LegacyMigrationChoice::Abort);
}

void StickyIdDeviceMigrator::OnMigrationFinished(const LegacyMigrationDiagnostics& attempt) {
    using enum LegacyMigrationResult;
    if (attempt.Result == Aborted) {
        NakamaLogger::Auth().Info(
            "Sticky-id transition declined: the account reached through the legacy sticky id is not provably this "
            "player's. Recording the current sticky id as migrated; nothing was merged.");
    }
    // Other results, such as Failed, leave the transition open for another try.
    if (attempt.Result == Migrated || attempt.Result == AlreadyMigrated || attempt.Result == Aborted) {
        SetMigrationComplete(true);
    }
}

std::string StickyIdDeviceMigrator::PendingUnlinkLegacyId() {
    return Preferences::GetString(UnlinkIdKey);
}

std::string StickyIdDeviceMigrator::PendingUnlinkUserId() {
    return Preferences::GetString(UnlinkUserKey);
}

// Replaces any earlier entry and starts its count afresh.
void StickyIdDeviceMigrator::NotePendingUnlink(const std::string& legacyDeviceId, const std::string& userId) {
    if (legacyDeviceId.empty()) {
        return;
    }
    Preferences::SetString(UnlinkIdKey, legacyDeviceId);
    if (userId.empty()) {
        // Removes the user of an earlier entry, who would otherwise be paired with the new id.
        Preferences::DeleteKey(UnlinkUserKey);
    } else {
        Preferences::SetString(UnlinkUserKey, userId);
    }
    Preferences::DeleteKey(UnlinkAttemptsKey);
    Preferences::DeleteKey(UnlinkAbandonedKey);
    Preferences::Save();
}

int StickyIdDeviceMigrator::IncrementUnlinkAttempts() {
    const int attempts = Preferences::GetInt(UnlinkAttemptsKey) + 1;
    Preferences::SetInt(UnlinkAttemptsKey, attempts);
    // Saved at once, so the count holds even if the app ends right after.
    Preferences::Save();
    return attempts;
}

void StickyIdDeviceMigrator::ClearPendingUnlink() {
    for (const std::string_view key : {UnlinkIdKey, UnlinkUserKey, UnlinkAttemptsKey}) {
        Preferences::DeleteKey(key);
    }
    Preferences::Save();
}

void StickyIdDeviceMigrator::AbandonPendingUnlink() {
    if (const std::string legacyId = PendingUnlinkLegacyId(); !legacyId.empty()) {
        // Has to be written before clearing, which deletes the id it is made from.
        Preferences::SetString(UnlinkAbandonedKey, NakamaLogger::Fingerprint(legacyId));
    }
    ClearPendingUnlink();
}

bool StickyIdDeviceMigrator::ClearPendingUnlinkForDeletedAccount(const std::string& deletedUserId) {
    // An empty user id must not match, or it would clear an entry whose user was never recorded.
    if (PendingUnlinkLegacyId().empty() || deletedUserId.empty() || PendingUnlinkUserId() != deletedUserId) {
        return false;
    }
    ClearPendingUnlink();
    return true;
}

} // namespace Corvel::Backend
