/*
 * Compares each backend snapshot with the four lists kept from the last one and turns the
 * differences into results for the caller. Apply looks for lapsed entries first, while the cache
 * still holds the old lists, and then moves the snapshot's lists in one by one. The two incoming
 * lists yield entries that are newly pending, the two outgoing ones yield entries whose status has
 * changed. All steps write into the shared _updateResult, which each Apply empties before it
 * starts.
 */
#include "online/lobby/invites/RoomInvitesCache.h"

#include <algorithm>
#include <string>

namespace Corvel {
namespace {

using Backend::InvitationStatus;

/// Entries without a player on either side are never compared.
const std::string* IdOf(const std::optional<Backend::PlayerData>& player) {
    return player ? &player->Id : nullptr;
}

// `Player` is the member that holds the other side, such as Inviter or Friend. Room and player id
// alone make a match here; callers add status or creation time where those matter.
template <class Entry, auto Player>
bool SameParty(const Entry& a, const Entry& b) {
    const std::string* first = IdOf(a.*Player);
    const std::string* second = IdOf(b.*Player);
    return first && second && a.RoomId == b.RoomId && *first == *second;
}

/// The pending entries that the old list did not hold with the same status and creation time.
template <class Entry, auto Player>
bool TakeNewPending(std::vector<Entry>& list, std::vector<Entry> incoming, std::vector<Entry>& received) {
    // Has to be read before the exchange below, after which `list` already holds the incoming
    // entries. It makes a mere removal count as a change.
    bool changed = incoming.size() != list.size();
    const std::vector<Entry> old = std::exchange(list, std::move(incoming));
    const std::size_t before = received.size();
    for (const Entry& entry : list) {
        if (entry.Status != InvitationStatus::Pending) {
            continue;
        }
        // The creation time tells a repeated invitation from the one already known: with the same
        // player and room, an old entry created at 100 and a new one at 160 do not match, so the
        // new one is received.
        const bool known = std::ranges::any_of(old, [&](const Entry& previous) {
            return SameParty<Entry, Player>(previous, entry) && previous.Status == entry.Status &&
                   previous.CreatedUnix == entry.CreatedUnix;
        });
        if (!known) {
            received.push_back(entry);
        }
    }
    return changed || received.size() > before;
}

/// Takes the new list and hands each entry whose status changed from its first old counterpart to `report`.
template <class Entry, auto Player, class Report>
bool TakeAnswered(std::vector<Entry>& list, std::vector<Entry> incoming, Report report) {
    // Taken before the exchange, as afterwards both sizes would describe the same entries.
    bool changed = incoming.size() != list.size();
    const std::vector<Entry> old = std::exchange(list, std::move(incoming));
    for (const Entry& entry : list) {
        // An entry without an old counterpart is not an answer, so the first snapshot into an
        // empty cache reports none. Nor is one whose status was already set to the same value in
        // the cached list.
        const bool answered = std::ranges::any_of(old, [&](const Entry& previous) {
            return SameParty<Entry, Player>(previous, entry) && previous.Status != entry.Status;
        });
        if (answered) {
            report(entry);
            changed = true;
        }
    }
    return changed;
}

/// A clock that runs a little behind the backend's sees an invitation end a moment before it does.
constexpr std::int64_t LapseSlackSeconds = 5;

/// The pending entries of `list` that `incoming` no longer holds, for nobody in their place, and whose time is up.
template <class Entry, auto Player>
void TakeLapsed(const std::vector<Entry>& list, const std::vector<Entry>& incoming, std::int64_t nowUnix,
                std::vector<Entry>& lapsed) {
    for (const Entry& entry : list) {
        const std::string* id = IdOf(entry.*Player);
        // The room is left out of this match on purpose of the rule above: an entry from the same
        // player for another room takes the old one's place, and the old one is then not reported
        // as lapsed.
        const bool kept = std::ranges::any_of(incoming, [&](const Entry& next) {
            const std::string* nextId = IdOf(next.*Player);
            return id && nextId && *id == *nextId;
        });
        // With now at 1000, an entry that ends at 1005 has lapsed and one that ends at 1006 has
        // not; the latter just vanishes without a report. An expiry of zero or less never counts
        // as run out.
        if (id && !kept && entry.Status == InvitationStatus::Pending && entry.ExpiresUnix > 0 &&
            entry.ExpiresUnix <= nowUnix + LapseSlackSeconds) {
            lapsed.push_back(entry);
        }
    }
}

} // namespace

// Every field has to be emptied here, since the same object serves each Apply and a leftover entry
// would be reported again. A new field needs its line too.
void RoomInvitesCacheUpdateResult::Reset() {
    AnyChange = false;
    ReceivedInvites.clear();
    AcceptedByFriend.clear();
    RejectedByFriend.clear();
    LapsedInvites.clear();
    LapsedOutgoingInvites.clear();
    ReceivedJoinRequests.clear();
    LapsedJoinRequests.clear();
    LapsedOutgoingJoinRequests.clear();
    RejectedJoinRequests.clear();
    AcceptedJoinRequest.reset();
}

const RoomInvitesCacheUpdateResult& RoomInvitesCache::Apply(Backend::RoomInvitesSnapshot snapshot,
                                                            std::int64_t nowUnix) {
    _updateResult.Reset();
    // The four lapse checks only read the snapshot and have to come before the updates, which move
    // its lists away and overwrite the cached ones.
    TakeLapsed<Backend::RoomInvitesIncomingInvite, &Backend::RoomInvitesIncomingInvite::Inviter>(
        IncomingInvites, snapshot.IncomingInvitations, nowUnix, _updateResult.LapsedInvites);
    TakeLapsed<Backend::RoomInvitesOutgoingInvite, &Backend::RoomInvitesOutgoingInvite::Invitee>(
        OutgoingInvites, snapshot.OutgoingInvitations, nowUnix, _updateResult.LapsedOutgoingInvites);
    TakeLapsed<Backend::RoomInvitesIncomingJoinRequest, &Backend::RoomInvitesIncomingJoinRequest::Requester>(
        IncomingJoinRequests, snapshot.IncomingJoinRequests, nowUnix, _updateResult.LapsedJoinRequests);
    TakeLapsed<Backend::RoomInvitesOutgoingJoinRequest, &Backend::RoomInvitesOutgoingJoinRequest::Friend>(
        OutgoingJoinRequests, snapshot.OutgoingJoinRequests, nowUnix, _updateResult.LapsedOutgoingJoinRequests);
    bool changed = UpdateIncomingInvites(std::move(snapshot.IncomingInvitations));
    // The call stands left of `||` so that it runs even when `changed` is already true; the other
    // way round, short-circuiting would leave this list stale.
    changed = UpdateOutgoingInvites(std::move(snapshot.OutgoingInvitations)) || changed;
    changed = UpdateIncomingJoinRequests(std::move(snapshot.IncomingJoinRequests)) || changed;
    changed = UpdateOutgoingJoinRequests(std::move(snapshot.OutgoingJoinRequests)) || changed;
    _updateResult.AnyChange = changed;
    // The outgoing list is the new one by now and includes the accepted request. Remembering all
    // of it keeps the same acceptance, or a later one of a request sent alongside, from being
    // reported in following snapshots.
    if (_updateResult.AcceptedJoinRequest) {
        _requestsToIgnore.insert(_requestsToIgnore.end(), OutgoingJoinRequests.begin(), OutgoingJoinRequests.end());
    }
    // Keeps the ignore list from growing without end. A request that expires exactly now stays
    // until a later Apply.
    std::erase_if(_requestsToIgnore, [nowUnix](const auto& request) { return request.ExpiresUnix < nowUnix; });
    return _updateResult;
}

// The creation time is part of the match, so a fresh request to the same friend and room is not
// ignored because of an older one.
bool RoomInvitesCache::ShouldIgnoreRequest(const Backend::RoomInvitesOutgoingJoinRequest& request) const {
    return std::ranges::any_of(_requestsToIgnore, [&](const Backend::RoomInvitesOutgoingJoinRequest& ignored) {
        return SameParty<Backend::RoomInvitesOutgoingJoinRequest, &Backend::RoomInvitesOutgoingJoinRequest::Friend>(
                   ignored, request) &&
               ignored.CreatedUnix == request.CreatedUnix;
    });
}

bool RoomInvitesCache::UpdateIncomingInvites(std::vector<Backend::RoomInvitesIncomingInvite> incoming) {
    return TakeNewPending<Backend::RoomInvitesIncomingInvite, &Backend::RoomInvitesIncomingInvite::Inviter>(
        IncomingInvites, std::move(incoming), _updateResult.ReceivedInvites);
}

bool RoomInvitesCache::UpdateIncomingJoinRequests(std::vector<Backend::RoomInvitesIncomingJoinRequest> requests) {
    return TakeNewPending<Backend::RoomInvitesIncomingJoinRequest, &Backend::RoomInvitesIncomingJoinRequest::Requester>(
        IncomingJoinRequests, std::move(requests), _updateResult.ReceivedJoinRequests);
}

bool RoomInvitesCache::UpdateOutgoingInvites(std::vector<Backend::RoomInvitesOutgoingInvite> outgoing) {
    using Entry = Backend::RoomInvitesOutgoingInvite;
    return TakeAnswered<Entry, &Entry::Invitee>(OutgoingInvites, std::move(outgoing), [this](const Entry& entry) {
        // Any other new status still counts as a change but lands in neither list.
        if (entry.Status == InvitationStatus::Rejected) {
            _updateResult.RejectedByFriend.push_back(entry);
        } else if (entry.Status == InvitationStatus::Accepted) {
            _updateResult.AcceptedByFriend.push_back(entry);
        }
    });
}

bool RoomInvitesCache::UpdateOutgoingJoinRequests(std::vector<Backend::RoomInvitesOutgoingJoinRequest> requests) {
    using Entry = Backend::RoomInvitesOutgoingJoinRequest;
    return TakeAnswered<Entry, &Entry::Friend>(OutgoingJoinRequests, std::move(requests), [this](const Entry& entry) {
        if (entry.Status == InvitationStatus::Accepted) {
            // The first acceptance in list order wins. If two requests turn accepted in one
            // snapshot, the second is left out here, and Apply then puts both on the ignore list.
            if (!ShouldIgnoreRequest(entry) && !_updateResult.AcceptedJoinRequest) {
                _updateResult.AcceptedJoinRequest = entry;
            }
        } else if (entry.Status == InvitationStatus::Rejected || entry.Status == InvitationStatus::RoomFull) {
            // A full room is handed on as a rejection; the entry's own status still tells the two
            // apart.
            _updateResult.RejectedJoinRequests.push_back(entry);
        }
    });
}

} // namespace Corvel
