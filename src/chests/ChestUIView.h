#pragma once

#include "chests/ChestType.h"
#include "economy/CurrencyAmount.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Animator;
class Image;

/// The icon of a chest wherever a reward is one: reward cards, mission prizes, event prizes. It idles, and shows when
/// it has been claimed. A `ChestIcon` beside it flies it to the middle of the screen before the chest opens.
class ChestUIView final : public Component {
public:
    static Ref<ChestUIView> Build(Node& parent, float size = 200.f);

    /// Reads the amount's quantity as the chest's type, whatever its currency.
    void Init(CurrencyAmount amount) { Init(amount.GetChestType()); }
    void Init(ChestType type);
    void SetClaimed(bool isClaimed);
    void Play();

private:
    Handle<Image> _chestImage;
    Handle<Animator> _animator;
};

} // namespace Corvel
