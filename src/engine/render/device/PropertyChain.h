#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/PropertyBlock.h"

#include <array>
#include <span>

namespace Corvel {

/// The values of one draw: its renderer's, then its material's, the view's and the global ones.
class PropertyChain {
public:
    PropertyChain(const Draw& draw, const PropertyBlock& view);

    std::span<const Vector4> Vectors(PropertyId id) const;
    const Texture* FindTexture(PropertyId id) const;

    /// Leaves `value` alone when nobody sets the property.
    template <class Value>
    void Read(PropertyId id, Value& value) const {
        if (const auto found = Vectors(id); !found.empty()) {
            value = static_cast<Value>(static_cast<int>(found.front().x));
        }
    }

private:
    std::array<const PropertyBlock*, 4> _blocks;
    const Texture* _mainTexture;
};

} // namespace Corvel
