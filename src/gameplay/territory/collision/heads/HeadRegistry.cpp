/*
 * Stores heads in a flat vector and finds them by a linear search on owner id. A head takes part
 * in movement only after both Teleport and SetVelocity, each of which sets one of the two flags
 * needed.
 */
#include "gameplay/territory/collision/heads/HeadRegistry.h"

#include <algorithm>

namespace Corvel {

void HeadRegistry::Register(int ownerId, float contactRadius) {
    Head* head = Find(ownerId);
    if (!head) {
        head = &_heads.emplace_back(Head{.OwnerId = ownerId});
    }
    head->ContactRadius = contactRadius;
}

void HeadRegistry::Teleport(int ownerId, Vector2 position) {
    if (Head* head = Find(ownerId)) {
        // Setting both ends keeps the jump from counting as travel.
        head->Prev = position;
        head->Cur = position;
        head->HasPosition = true;
        head->AtBorder = false;
    }
}

void HeadRegistry::SetVelocity(int ownerId, Vector2 velocity) {
    if (Head* head = Find(ownerId)) {
        head->Velocity = velocity;
        head->MovementEnabled = true;
    }
}

void HeadRegistry::SetRadii(int ownerId, float killRadius, float contactRadius, float borderRadius) {
    if (Head* head = Find(ownerId)) {
        head->KillRadius = killRadius;
        head->ContactRadius = contactRadius;
        head->BorderRadius = borderRadius;
    }
}

void HeadRegistry::SetIgnoreShieldShells(int ownerId, bool ignore) {
    if (Head* head = Find(ownerId)) {
        head->IgnoreShieldShells = ignore;
    }
}

bool HeadRegistry::Remove(int ownerId) {
    Head* head = Find(ownerId);
    if (!head) {
        return false;
    }
    *head = _heads.back();
    // The last head fills the gap, so the order changes, and pointers or spans taken earlier must
    // not be used.
    _heads.pop_back();
    return true;
}

Head* HeadRegistry::Find(int ownerId) {
    const auto head = std::ranges::find(_heads, ownerId, &Head::OwnerId);
    return head == _heads.end() ? nullptr : &*head;
}

} // namespace Corvel
