#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace Corvel {

class PlayerBase;
class Sprite;

/// Puts a player's country flag to the left of the label on its node.
class Flags final : public Component {
public:
    void Initialize(const Handle<PlayerBase>& player);
    /// A bot's country follows from its name, and the player's from the desktop's region.
    Ref<Sprite> GetCountryFlag() const;

    void Show() const { SetShown(true); }
    void Hide() const { SetShown(false); }

private:
    Task<> CreateFlag();
    void SetShown(bool isShown) const;

    Handle<PlayerBase> _player;
    Handle<Node> _flag;
};

} // namespace Corvel
