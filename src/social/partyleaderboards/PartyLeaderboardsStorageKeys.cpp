/*
 * Keeps the local state of the party trophies and their milestones in VandorStorage, each value
 * under its own string key. The accessors are static and hold nothing in memory, so a read goes to
 * the storage and a write goes straight into it. Flags pass through one pair of helpers that turn
 * them into integers, while counts are stored just as they are given.
 */
#include "social/partyleaderboards/PartyLeaderboardsStorageKeys.h"

#include "core/storage/VandorStorage.h"

namespace Corvel {
namespace {

// These strings are the identity of the saved values. Renaming one makes the reads look under a
// new key and leaves the value stored under the old one behind.
constexpr const char* BadgeAckKey = "pl.BadgeAck";
constexpr const char* ReachedKey = "pl.milestones.reached";
constexpr const char* ClaimedKey = "pl.milestones.claimed";
constexpr const char* NextThresholdKey = "pl.milestones.next_threshold";
constexpr const char* LastSeenReachedKey = "pl.milestones.last_seen_reached";
constexpr const char* LastSeenTrophiesKey = "pl.milestones.last_seen_trophies";
constexpr const char* InitializedKey = "pl.milestones.initialized";

// Booleans are kept as integers, as they always have been.
bool GetFlag(const char* key) {
    // Any non-zero integer reads as true, so a stored 2 counts as set just like the 1 that SetFlag
    // writes.
    return VandorStorage::GetInt(key) != 0;
}

void SetFlag(const char* key, bool value) {
    VandorStorage::SetInt(key, value ? 1 : 0);
}

} // namespace

bool PartyLeaderboardsStorageKeys::GetBadgeAcknowledged() {
    return GetFlag(BadgeAckKey);
}

void PartyLeaderboardsStorageKeys::SetBadgeAcknowledged(bool value) {
    SetFlag(BadgeAckKey, value);
}

int PartyLeaderboardsStorageKeys::GetPartyLeaderboardMilestonesReachedCount() {
    return VandorStorage::GetInt(ReachedKey);
}

// Writes the number without a range check and leaves the claimed and last seen counts alone, so a
// caller that changes several of them must set each one.
void PartyLeaderboardsStorageKeys::SetPartyLeaderboardMilestonesReachedCount(int value) {
    VandorStorage::SetInt(ReachedKey, value);
}

int PartyLeaderboardsStorageKeys::GetPartyLeaderboardMilestonesClaimedCount() {
    return VandorStorage::GetInt(ClaimedKey);
}

void PartyLeaderboardsStorageKeys::SetPartyLeaderboardMilestonesClaimedCount(int value) {
    VandorStorage::SetInt(ClaimedKey, value);
}

// The caller supplies the fallback here, where the other getters pass none to the storage.
int PartyLeaderboardsStorageKeys::GetPartyLeaderboardMilestonesNextThreshold(int defaultValue) {
    return VandorStorage::GetInt(NextThresholdKey, defaultValue);
}

void PartyLeaderboardsStorageKeys::SetPartyLeaderboardMilestonesNextThreshold(int value) {
    VandorStorage::SetInt(NextThresholdKey, value);
}

int PartyLeaderboardsStorageKeys::GetPartyLeaderboardMilestonesLastSeenReachedCount() {
    return VandorStorage::GetInt(LastSeenReachedKey);
}

void PartyLeaderboardsStorageKeys::SetPartyLeaderboardMilestonesLastSeenReachedCount(int value) {
    VandorStorage::SetInt(LastSeenReachedKey, value);
}

int PartyLeaderboardsStorageKeys::GetPartyLeaderboardMilestonesLastSeenTrophies() {
    return VandorStorage::GetInt(LastSeenTrophiesKey);
}

void PartyLeaderboardsStorageKeys::SetPartyLeaderboardMilestonesLastSeenTrophies(int value) {
    VandorStorage::SetInt(LastSeenTrophiesKey, value);
}

bool PartyLeaderboardsStorageKeys::GetPartyLeaderboardMilestonesInitialized() {
    return GetFlag(InitializedKey);
}

void PartyLeaderboardsStorageKeys::SetPartyLeaderboardMilestonesInitialized(bool value) {
    SetFlag(InitializedKey, value);
}

} // namespace Corvel
