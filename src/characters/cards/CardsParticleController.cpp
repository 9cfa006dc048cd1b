/*
 * Sends a burst of card images from a node to an icon and lets the icon react to arrivals.
 * PlayBurst builds an emitter, wires its events to BumpFeedback and the caller's action, and then
 * lists it. A sweep in OnUpdate later releases the emitters that have ended, and OnDestroy
 * releases the rest. The icon's resting scale has to be stored by OnEnable before the first bump.
 */
#include "characters/cards/CardsParticleController.h"

#include "appservices/haptics/HapticGroups.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/components/UIFeedback.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float BumpScale = 1.2f;
constexpr float BumpSeconds = 0.1f;

/// The cards scatter from where they were won, then sweep to the icon.
ParticleEffect CardsFlight() {
    return {.duration = 0.3f,
            .playOnEnable = false,
            .unscaledTime = true,
            .space = ParticleSpace::World,
            .whenEnded = ParticleEnd::Stay,
            .shape = ParticleShape::Circle(50.f),
            .lifetime = {0.8f, 1.f},
            .speed = {300.f, 900.f},
            .size = {70.f, 90.f},
            .rotation = {-30.f, 30.f},
            .drag = 4.f,
            .spin = {-90.f, 90.f},
            .sizeOverLife = {{0.f, 0.3f}, {0.15f, 1.f}, {1.f, 0.7f}}};
}

} // namespace

// Each bump ends at this stored scale and not at the current one, so overlapping bumps do not make
// the icon grow.
void CardsParticleController::OnEnable() {
    if (_iconGroup) {
        _originalIconScale = _iconGroup->LocalScale();
    }
}

void CardsParticleController::PlayBurst(const Handle<Node>& source, float delay, int count, Action onHit) {
    // In this case onHit does not run either.
    if (!source || count <= 0) {
        return;
    }
    ParticleEffect effect = CardsFlight();
    effect.sprite = "cards";
    effect.delay = delay;
    // A gain of 80 cards is passed on as 50.
    effect.rateOverLifetime = static_cast<float>(std::min(count, MaxParticleCount));
    const Handle<ParticleImage> emitter = ParticleImage::Build(Owner(), "CardsBurst", std::move(effect));
    // Takes x and y from the source but keeps the depth of this node.
    emitter->Owner().SetPosition({source->Position().x, source->Position().y, Owner().Position().z});
    emitter->SetOrigin(source);
    emitter->SetAttractor(_effectTarget);
    emitter->AnyParticleFinished.Subscribe(this, &CardsParticleController::BumpFeedback);
    if (onHit) {
        emitter->FirstParticleFinished.Subscribe(this, std::move(onHit));
    }
    emitter->Play();
    _particles.push_back(emitter);
}

void CardsParticleController::BumpFeedback() {
    if (_iconGroup) {
        Node& icon = *_iconGroup;
        Tween::Sequence()
            .Append(Tween::Scale(icon, _originalIconScale * BumpScale, BumpSeconds).Ease(Ease::OutCubic))
            .Append(Tween::Scale(icon, _originalIconScale, BumpSeconds).Ease(Ease::OutCubic))
            .Unscaled();
    }
    UIFeedback::Play(HapticGroups::Currency, "Xp_Counter");
}

void CardsParticleController::OnUpdate() {
    if (++_cleanupCounter > CleanupInterval) {
        _cleanupCounter = 0;
        CleanUpParticles();
    }
}

// Unsubscribes first, so that no event reaches this controller once the emitter is being
// destroyed.
void CardsParticleController::Release(ParticleImage& emitter) const {
    emitter.AnyParticleFinished.UnsubscribeAll(this);
    emitter.FirstParticleFinished.UnsubscribeAll(this);
    Destroy(emitter.Owner());
}

void CardsParticleController::CleanUpParticles() {
    // Emitters destroyed elsewhere stay listed, as handles that test false.
    for (auto each = _particles.rbegin(); each != _particles.rend();) {
        const Handle<ParticleImage>& emitter = *each;
        if (emitter && !emitter->IsAlive()) {
            Release(*emitter);
            // base() lies one past the element, hence the extra step. With A, B, C and B finished,
            // erase returns C, and the reverse iterator made from it reads A next.
            each = decltype(each)(_particles.erase(std::next(each).base()));
        } else {
            ++each;
        }
    }
}

void CardsParticleController::OnDestroy() {
    for (const Handle<ParticleImage>& emitter : _particles) {
        if (emitter) {
            Release(*emitter);
        }
    }
    _particles.clear();
}

} // namespace Corvel
