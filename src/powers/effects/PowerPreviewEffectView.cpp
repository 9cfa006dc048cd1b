/*
 * Colours a preview node and shows or hides it by scaling it. Setup comes first: it paints both
 * colour elements, listens to the power and to the owner, and leaves the preview hidden. Activate
 * and Reset then record the state in _isShown and leave the motion to the virtual DoActivate and
 * DoReset. Dispose, which OnDestroy also runs, drops the subscriptions.
 */
#include "powers/effects/PowerPreviewEffectView.h"

#include "characters/CharacterController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "powers/core/PowerBase.h"

namespace Corvel {

namespace {

constexpr Color LocalColor{1.f, 0.f, 0.f, 1.f};

void Paint(const ColorElement& element, Color color) {
    // Alpha is given on a 0 to 255 scale and replaces the colour's own: 230 becomes about 0.90, 70
    // about 0.27.
    const Color tinted = color.WithAlpha(static_cast<float>(element.alpha) / 255.f);
    for (const Handle<SpriteRenderer>& sprite : element.renderers) {
        if (sprite) {
            sprite->SetColor(tinted);
        }
    }
    for (const Handle<ParticleSystem>& particles : element.particles) {
        VFXUtilities::SetParticleColor(particles, tinted);
    }
    for (const Handle<LineRenderer>& line : element.lineRenderers) {
        VFXUtilities::SetStripColor(line, tinted);
    }
}

} // namespace

void PowerPreviewEffectView::Setup(CharacterController& owner, Handle<PowerBase> power) {
    _owner = owner.Player();
    _power = std::move(power);
    const Color color = _useLocalColor ? LocalColor : owner.MainColor();
    Paint(_primary, color);
    Paint(_secondary, color);
    if (_power) {
        _power->PowerActivated.Subscribe(this, &PowerPreviewEffectView::OnPowerActivated);
    }
    DoSetup();
    _isShown = false;
    DoReset();
    if (_owner && !_listensToOwner) {
        _owner->Hidden.Subscribe(this, &PowerPreviewEffectView::OnOwnerHidden);
        _listensToOwner = true;
    }
}

void PowerPreviewEffectView::Activate(float scaleFactor) {
    _isShown = true;
    if (_graphics) {
        _graphics->SetActive(true);
    }
    DoActivate(scaleFactor);
}

void PowerPreviewEffectView::Reset() {
    _isShown = false;
    DoReset();
}

void PowerPreviewEffectView::DoActivate(float scaleFactor) {
    if (!_graphics) {
        return;
    }
    // A shrink left running would fight the growth and then deactivate the node that was just
    // shown.
    Tween::KillAll(TweenKey(*_graphics));
    _graphics->SetLocalScale(0.f);
    Tween::Scale(*_graphics, scaleFactor, GrowSeconds).Ease(Ease::OutBack);
}

void PowerPreviewEffectView::DoReset() {
    if (!_graphics) {
        return;
    }
    Tween::KillAll(TweenKey(*_graphics));
    // The callback keeps its own handle and tests it, since the node may be gone when the shrink
    // ends.
    const Handle<Node> graphics = _graphics;
    Tween::Scale(*_graphics, 0.f, ShrinkSeconds).OnComplete(this, [graphics] {
        if (graphics) {
            graphics->SetActive(false);
        }
    });
}

// Both arguments are ignored, so the start and the end of the power each hide the preview.
void PowerPreviewEffectView::OnPowerActivated(Handle<PowerBase> /*power*/, bool /*isActive*/) {
    Reset();
}

void PowerPreviewEffectView::OnOwnerHidden(bool hidden) {
    if (!_graphics || (_owner && _owner->IsFinished())) {
        return;
    }
    // Showing the owner again brings back only a preview that was showing.
    _graphics->SetActive(!hidden && _isShown);
}

void PowerPreviewEffectView::Dispose() {
    if (_owner && _listensToOwner) {
        _owner->Hidden.Unsubscribe(this, &PowerPreviewEffectView::OnOwnerHidden);
    }
    // Cleared so that a second Dispose skips the owner and a later Setup can subscribe again.
    _listensToOwner = false;
    if (_power) {
        _power->PowerActivated.Unsubscribe(this, &PowerPreviewEffectView::OnPowerActivated);
    }
}

void PowerPreviewEffectView::OnDestroy() {
    Dispose();
}

} // namespace Corvel
