/*
 * Registers the chapter overlay's content by key, so that callers can ask for it without naming
 * the classes that build it. Three entries are templates built under a given parent; the fourth is
 * a picture and takes no parent.
 */
#include "meta/chapters/ChaptersAssets.h"

#include "engine/art/Art.h"
#include "engine/assets/Assets.h"
#include "engine/particles/ParticleImage.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "meta/chapters/ui/ChaptersLevelPanelView.h"
#include "meta/chapters/ui/CurrencyTransition.h"

namespace Corvel {

namespace {

/// Confetti that rains over the road when the stadium opens.
ParticleEffect StadiumEntrance() {
    // With playOnEnable off, the effect has to be started explicitly, and unscaled time keeps it
    // moving while the game's time scale is changed. Particles live 1.6 to 2.4 seconds, so they
    // can outlast the 1.2 second duration.
    ParticleEffect effect{.duration = 1.2f,
                          .playOnEnable = false,
                          .unscaledTime = true,
                          .shape = ParticleShape::Circle(200.f),
                          .lifetime = {1.6f, 2.4f},
                          .speed = {600.f, 1200.f},
                          .size = {40.f, 70.f},
                          .gravity = {0.f, -900.f, 0.f},
                          .drag = 1.5f,
                          .tumble = {180.f, 540.f}};
    effect.sprite = "star";
    effect.bursts = {{.count = 60.f}};
    return effect;
}

} // namespace

void ChaptersAssets::Register() {
    Assets::RegisterTemplate(LevelPanelKey, [](Node& parent) { return ChaptersLevelPanelView::Build(parent); });
    Assets::RegisterTemplate(CurrencyTransitionKey, [](Node& parent) { return CurrencyTransition::Build(parent); });
    Assets::RegisterTemplate(StadiumEntranceKey, [](Node& parent) {
        return Ref<Object>(ParticleImage::Build(parent, "StadiumEntrance", StadiumEntrance()).Get());
    });
    Assets::Register(StadiumIconKey, [] { return Ref<Object>(Art::Get("stadium")); });
}

} // namespace Corvel
