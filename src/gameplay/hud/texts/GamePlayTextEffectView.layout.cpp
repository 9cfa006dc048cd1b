/*
 * Builds the announcement's node tree, from back to front: back effects, coloured drops, the two
 * lines of text, front effects. The effects sit beside the container rather than in it, so the
 * shake, scale and fade of the text don't touch them.
 */
#include "gameplay/hud/texts/GamePlayTextEffectView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<GamePlayTextEffectView> GamePlayTextEffectView::Build(Node& parent) {
    constexpr float height = 300.f;
    Draft root(parent, "Announcement");
    auto& view = Place(root).Fill().Add<GamePlayTextEffectView>();
    // A sibling of the content, not its child, so it stays put as the reference when
    // SetContentPosition moves the content away.
    view._defaultPosition = Group(root, "DefaultPosition").Size(0.f).On(Anchor::Center, 0.f, height);
    const auto content = Group(root, "Content").Size(0.f).On(Anchor::Center, 0.f, height);
    view._content = content;
    view._backVfxRoot = Group(content, "Back");
    view._coloredParticles = HudEffects::Drops(content, 300.f, 12);

    const auto container = FadeGroup(content, "Container").Size(0.f).On(Anchor::Center);
    view._container = container;
    view._canvasGroup = container;
    const auto lines = Group(container, "Lines");
    view._lines = lines;
    view._text = Title(lines, {}, 124.f).Size(940.f, 160.f).On(Anchor::Center);
    view._text->SetUpperCase(true);
    view._text->SetGlyphEffect(
        [&view](int index, const PlacedGlyph&, std::span<CanvasVertex> quad) { view.AnimateLetter(index, quad); });
    view._bottomLineText = Title(lines).Size(800.f, 90.f).On(Anchor::Center, 0.f, -120.f);
    // Tags in a player's name must show as typed, not act as markup.
    view._bottomLineText->SetRichText(false);
    view._frontVfxRoot = Group(content, "Front");
    // Needs the container and its fade group assigned. It leaves the container inactive, so
    // IsShowing is false until the first announcement.
    view.Reset();
    return root.Wake(view);
}

} // namespace Corvel
