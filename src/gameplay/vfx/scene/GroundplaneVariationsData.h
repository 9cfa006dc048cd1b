#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class Texture;

/// A catalogue of other textures for the ground. Both picks answer null only when it is empty.
class GroundplaneVariationsData final : public Object {
public:
    struct Variation {
        std::string id;
        Ref<Texture> tex{};
        Vector2 tiling{1.f};
    };

    explicit GroundplaneVariationsData(std::vector<Variation> variations) : _variations(std::move(variations)) {}

    /// The first one for an id that is unknown.
    const Variation* GetVariation(std::string_view id);
    /// Another than the last that was handed out, if there is another.
    const Variation* RandomVariation();

private:
    std::vector<Variation> _variations;
    std::string _previousId;
};

} // namespace Corvel
