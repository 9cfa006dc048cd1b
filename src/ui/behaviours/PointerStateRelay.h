/*
 * Tracks the pointers that press or drag a node, and raises an event when the first arrives and
 * when the last leaves. They are kept as a set of ids, so a finger that presses and then drags
 * counts once.
 */
#pragma once

#include "engine/canvas/input/PointerEvent.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

#include <set>

namespace Corvel {

/// Says whether any pointer presses or drags its node.
class PointerStateRelay final : public Component, public IPressHandler, public IDragHandler {
public:
    Event<> OnPressed;
    Event<> OnReleased;

    bool IsPressing() const { return !_activePointers.empty(); }

    void OnPointerDown(PointerEvent& event) override { Add(event.pointerId); }
    void OnPointerUp(PointerEvent& event) override { Remove(event.pointerId); }
    void OnBeginDrag(PointerEvent& event) override { Add(event.pointerId); }
    void OnEndDrag(PointerEvent& event) override { Remove(event.pointerId); }

private:
    void OnDisable() override { _activePointers.clear(); }

    void Add(int pointer) {
        if (_activePointers.insert(pointer).second && _activePointers.size() == 1) {
            OnPressed.Raise();
        }
    }

    void Remove(int pointer) {
        // Lifting a dragging finger can report both a release and a drag's end; only the first
        // finds the id.
        if (_activePointers.erase(pointer) > 0 && _activePointers.empty()) {
            OnReleased.Raise();
        }
    }

    std::set<int> _activePointers;
};

} // namespace Corvel
