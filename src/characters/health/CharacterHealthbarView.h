#pragma once

#include "engine/scene/Component.h"
#include "utils/pooling/IPool.h"

namespace Corvel {

class Image;

/// The bar over a player that shows how much health the sources wearing it down have left it.
class CharacterHealthbarView final : public Component, public IPoolable {
public:
    /// The key of its pool, by which a player's tag asks for one.
    static constexpr const char* PoolKey = "CharacterHealthbarView";

    static Ref<CharacterHealthbarView> Build(Node& parent);

    /// Shows or hides the bar.
    void Activate(bool isActive);
    bool IsShown() const;
    /// From 0 to 1.
    void OnHealthUpdated(float health);
    float ShownHealth() const;

    void CleanUp() override;

private:
    Handle<Node> _graphic;
    Handle<Image> _fill;
};

} // namespace Corvel
