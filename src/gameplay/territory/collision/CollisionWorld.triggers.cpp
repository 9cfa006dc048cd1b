/*
 * Finds what each trigger, a segment with a radius, touches in a step, and turns the changes since
 * the step before into enter and exit events. A pass clears _triggerEvents, begins a step on its
 * contact set, records touches, and then collects the contacts that were not renewed. Heads and
 * the other kinds have separate sets but share that one queue, so the events of one pass must be
 * raised before the next pass begins.
 */
#include "gameplay/territory/collision/CollisionWorld.h"

#include "gameplay/territory/collision/grid/EdgeGridUtils.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <algorithm>

namespace Corvel {

// Replacing a known trigger leaves its recorded contacts alone, so one that moves while touching
// something does not enter it again.
void CollisionWorld::SetTrigger(int handle, Vector2 a, Vector2 b, float radius, int maskBits, int categoryBits) {
    const TriggerBody body{handle, a, b, radius, maskBits, categoryBits};
    const auto known = std::ranges::find(_triggers, handle, &TriggerBody::Handle);
    if (known == _triggers.end()) {
        _triggers.push_back(body);
    } else {
        *known = body;
    }
}

void CollisionWorld::RemoveTrigger(int handle) {
    const auto body = std::ranges::find(_triggers, handle, &TriggerBody::Handle);
    if (body == _triggers.end()) {
        return;
    }
    *body = _triggers.back();
    // The list is settled before any exit is raised, as a handler may add or remove triggers. The
    // last body has taken the freed place, so the order of triggers is not kept.
    _triggers.pop_back();
    RaiseRemovalExits(_headPairs, handle, CollisionCategory::None, 0);
    // Here the trigger can also be the one that others sensed. Kinds are matched as well as ids,
    // because the trail of owner 7 is not the trigger with handle 7.
    RaiseRemovalExits(_sensePairs, handle, CollisionCategory::TriggerCategories, handle);
}

void CollisionWorld::SenseTriggers() {
    const auto scope = ProfilerMarkerHelper::Auto("CollisionWorld.SenseTriggers");
    _triggerEvents.clear();
    _sensePairs.BeginStep();
    for (const TriggerBody& trigger : _triggers) {
        if (trigger.MaskBits & CollisionCategory::Trails) {
            SenseTrails(trigger);
        }
        if ((trigger.MaskBits & CollisionCategory::Border) && _border.Touches(trigger.A, trigger.B, trigger.Radius)) {
            Touch(_sensePairs, {trigger.Handle, CollisionCategory::Border, 0}, trigger.A);
        }
        if (trigger.MaskBits & CollisionCategory::TriggerCategories) {
            SenseOtherTriggers(trigger);
        }
    }
    // Exits can be told only after every trigger has recorded its touches, and handlers run only
    // once the loop over _triggers is done.
    CollectExits(_sensePairs);
    RaiseTriggerEvents(_sensePairs);
}

void CollisionWorld::CollectHeadTriggers() {
    _triggerEvents.clear();
    _headPairs.BeginStep();
    for (const Head& head : _registeredHeads.Heads()) {
        if (!head.HasPosition || !head.HasContact()) {
            continue;
        }
        for (const TriggerBody& trigger : _triggers) {
            // The head's whole path of the step is tested, so a fast one cannot skip a thin
            // trigger. Radii of 0.5 and 1 give a reach of 1.5, compared as 2.25 with the squared
            // distance.
            const float reach = head.ContactRadius + trigger.Radius;
            if ((trigger.MaskBits & CollisionCategory::Head) &&
                EdgeGridUtils::SegmentSegmentDistanceSq(trigger.A, trigger.B, head.Prev, head.Cur) <= reach * reach) {
                Touch(_headPairs, {trigger.Handle, CollisionCategory::Head, head.OwnerId}, head.Cur);
            }
        }
    }
    CollectExits(_headPairs);
}

void CollisionWorld::SenseTrails(const TriggerBody& trigger) {
    _trailGrid.FindCapsuleEdgeOverlap(trigger.A, trigger.B, trigger.Radius + _trailEdgeRadius, _overlapScratch);
    for (const auto& [edge, contact] : _overlapScratch) {
        const int kind =
            edge.OwnerId == LocalPlayerOwnerId ? CollisionCategory::LocalTrail : CollisionCategory::BotTrail;
        // A trigger may ask for only one of the two trail kinds. Further edges of the same owner
        // repeat the key and add no event.
        if (kind & trigger.MaskBits) {
            Touch(_sensePairs, {trigger.Handle, kind, edge.OwnerId}, contact);
        }
    }
}

// Sensing goes one way: the other trigger reports this one only if its own mask asks for it.
void CollisionWorld::SenseOtherTriggers(const TriggerBody& trigger) {
    const int sensed = trigger.MaskBits & CollisionCategory::TriggerCategories;
    for (const TriggerBody& other : _triggers) {
        const float reach = trigger.Radius + other.Radius;
        if (other.Handle != trigger.Handle && (other.CategoryBits & sensed) &&
            EdgeGridUtils::SegmentSegmentDistanceSq(trigger.A, trigger.B, other.A, other.B) <= reach * reach) {
            Touch(_sensePairs, {trigger.Handle, other.CategoryBits, other.Handle}, other.A);
        }
    }
}

void CollisionWorld::Touch(ContactSet<TriggerKey>& contacts, TriggerKey key, Vector2 point) {
    if (contacts.Add(key)) {
        _triggerEvents.push_back({key, point, /*Entered=*/true});
    }
}

void CollisionWorld::CollectExits(const ContactSet<TriggerKey>& contacts) {
    contacts.ForEachEnded([this](TriggerKey key) { _triggerEvents.push_back({key, Vector2(0.f), /*Entered=*/false}); });
}

void CollisionWorld::RaiseTriggerEvents(const ContactSet<TriggerKey>& contacts) {
    // By index, since a handler may reset the world.
    for (std::size_t i = 0; i < _triggerEvents.size(); ++i) {
        // Copied, as a reference would dangle if a handler cleared the queue.
        const auto [key, point, entered] = _triggerEvents[i];
        const TriggerPair pair{key.Trigger, key.Kind, key.Other, point};
        if (!entered) {
            TriggerExit.Raise(pair);
        } else if (contacts.Has(key)) {
            // A contact that an earlier handler removed has had its exit: entering it now would never end.
            TriggerEnter.Raise(pair);
        }
    }
}

// Without a trigger, only the other side is matched. Contacts that had already ended are forgotten
// silently, since their exits were collected before.
void CollisionWorld::RaiseRemovalExits(ContactSet<TriggerKey>& contacts, std::optional<int> trigger, int kinds,
                                       int other) {
    contacts.Drop([&](TriggerKey key) { return key.Trigger == trigger || ((key.Kind & kinds) && key.Other == other); },
                  [this](TriggerKey key) { TriggerExit.Raise(TriggerPair{key.Trigger, key.Kind, key.Other}); });
}

} // namespace Corvel
