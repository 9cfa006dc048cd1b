/*
 * Picks the sprite for a chest's type and drives two animator states, idle and claimed. Coins,
 * gems and skin chests take sprites named by the chests controller, while the others go through
 * the currency sprite helper. Without an animator, the claimed and idle calls do nothing.
 */
#include "chests/ChestUIView.h"

#include "chests/ChestsController.h"
#include "core/services/ServiceController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/animation/Animator.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/math/Random.h"

namespace Corvel {

namespace {

constexpr AnimatorId Claimed = "ChestUIClaimed";
constexpr AnimatorId Idle = "ChestUIIdle";

} // namespace

void ChestUIView::Init(ChestType type) {
    using enum ChestType;
    // Without the controller a skin chest takes the gems sprite, just as when no skin is left.
    const auto chests = ServiceController::TryGet<ChestsController>();
    switch (type) {
    case Coins:
        _chestImage->SetSprite(Art::Get(ChestsController::CoinsChestSprite));
        return;
    case Skin: {
        // A skin chest with no skin left to win pays gems, and looks it.
        const bool skins = chests && chests->CheckIfSKinsAreAvailable();
        _chestImage->SetSprite(Art::Get(skins ? ChestsController::SkinChestSprite : ChestsController::GemsChestSprite));
        return;
    }
    case Gems:
        _chestImage->SetSprite(Art::Get(ChestsController::GemsChestSprite));
        return;
    case Common:
    case CommonNewChar:
    case CommonFtue:
    case Rare:
    case RareNewChar:
    case Epic:
    case EpicNewChar:
    case Legendary:
    case LegendaryNewChar:
    case Classic:
        _chestImage->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency(CurrencyAmount::Chest(type)));
        return;
    // A value outside the enum leaves the sprite as it was.
    default:
        return;
    }
}

void ChestUIView::SetClaimed(bool isClaimed) {
    if (!_animator) {
        return;
    }
    if (isClaimed) {
        _animator->Play(Claimed, 0.f);
    } else {
        // The random start point keeps several icons on one screen from rocking in step; Play
        // starts from zero instead.
        _animator->Play(Idle, Random::Cosmetic().Value());
    }
}

void ChestUIView::Play() {
    if (_animator) {
        _animator->Play(Idle, 0.f);
    }
}

} // namespace Corvel
