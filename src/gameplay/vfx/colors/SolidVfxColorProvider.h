/*
 * Keeps three colours and picks one by the type asked for: the additive and trail defaults have
 * their own, and every other type gets the base, the numbered additive slots included.
 */
#pragma once

#include "engine/object/Object.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"

namespace Corvel {

/// Fixed colours for effects.
class SolidVfxColorProvider final : public Object, public IVfxColorProvider {
public:
    explicit SolidVfxColorProvider(Color color) : SolidVfxColorProvider(color, color, color) {}
    // The trail takes the base colour here.
    SolidVfxColorProvider(Color color, Color additive) : SolidVfxColorProvider(color, color, additive) {}
    SolidVfxColorProvider(Color base, Color trail, Color additive) : _base(base), _trail(trail), _additive(additive) {}

    Color GetVfxColor(VfxColorType type) const override {
        if (type == VfxColorType::DefaultAdditiveColor) {
            return _additive;
        }
        return type == VfxColorType::DefaultTrailColor ? _trail : _base;
    }

private:
    Color _base;
    Color _trail;
    Color _additive;
};

} // namespace Corvel
