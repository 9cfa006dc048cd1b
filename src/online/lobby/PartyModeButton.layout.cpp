#include "online/lobby/PartyModeButton.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"
#include "utils/timeline/InstantTweens.h"
#include "utils/timeline/TweenAnimation.h"
#include "utils/timeline/ValueTweens.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Side = 150.f;
/// The name's band across the button's foot, kept off its rounded sides: a longer word shrinks to fit it.
constexpr float TitleHeight = 46.f;
constexpr float TitleLift = 8.f;
constexpr float TitleMargin = 10.f;
constexpr float TrophiesRevealSeconds = 0.3f;
constexpr float TrophiesHeight = 60.f;

} // namespace

Ref<PartyModeButton> PartyModeButton::Build(Node& parent) {
    Draft root(parent, "Party");
    auto& view = Place(*root).Fill().Add<PartyModeButton>();
    view._root = *root;
    const auto button = IconButton(root, "PartyButton", "party", Tones::Pink, Side).On(Anchor::Center);
    view._button = button;
    Title(button, "Multiplayer/pa_lobby_title", Theme::SmallText)
        .Dock(Anchor::Bottom, TitleHeight, TitleLift, TitleMargin);
    view._indicator = Badge(button).On(Anchor::TopRight, 12.f, -12.f).GetNode();
    // As wide as the button, so that a button at the screen's edge keeps its count on the screen.
    const auto trophies = Pill(button, "trophy", {}, TrophiesHeight)
                              .Size(Side, TrophiesHeight)
                              .On(Anchor::Bottom, 0.f, -40.f)
                              .Named("Trophies");
    view._trophies = trophies.GetNode();
    view._trophyCount = trophies.label;
    view._trophies->SetActive(false);
    auto& reveal = root->Add<TweenAnimation>(TimelineOptions{.ignoreTimeScale = true});
    reveal.Add(ActivateSceneObject(0.f, trophies.GetNode()));
    reveal.Add(TweenLocalScale(trophies.GetNode(), Vector3{0.f}, Vector3{1.f},
                               {.duration = TrophiesRevealSeconds, .ease = Ease::OutBack}));
    view._revealTrophiesAnimation = reveal;
    return root.Wake(view);
}

} // namespace Corvel
