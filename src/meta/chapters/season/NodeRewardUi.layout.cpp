/*
 * Builds the reward bubble with neutral contents, which NodeRewardUi::Setup fills later. A root
 * without size marks the node's middle, and the bubble hangs from it as one button. Inside it the
 * arrow, the background, the icon and the labels are siblings, created from back to front. The
 * background is a group of its own so that it can be mirrored without them.
 */
#include "meta/chapters/season/NodeRewardUi.h"

#include "engine/canvas/effects/GradientEffect.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Vector2 BubbleSize{220.f, 236.f};
constexpr float Lip = 10.f;
constexpr Color CharacterBackground = Color::Hex(0xF1E9FF);

} // namespace

Ref<NodeRewardUi> NodeRewardUi::Build(Node& parent) {
    Draft root(parent, "NodeReward");
    RectTransform& rootRect = RectTransform::Of(*root);
    // Centred on the parent and given no size, the root is the point from which Setup measures the
    // bubble's offset.
    rootRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rootRect.SetSizeDelta({0.f, 0.f});
    auto& view = root->Add<NodeRewardUi>();
    // The two tints between which Setup chooses; the face is created white so that either one
    // shows unchanged.
    view._backgroundCurrencies = Colors::White;
    view._backgroundCharacters = CharacterBackground;

    // The bubble grows away from the node, from the corner nearest to it.
    const auto button = Group(*root, "RewardBubble");
    RectTransform& buttonRect = button.GetRect();
    buttonRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The corner for a bubble on the right of its node; Setup moves the pivot to (1, 0) for the
    // left.
    buttonRect.SetPivot({0.f, 0.f});
    buttonRect.SetSizeDelta(BubbleSize);
    view._buttonTransform = buttonRect;
    // The whole bubble is the button, and NodeUi subscribes to its click through ButtonView.
    view._buttonView = AsButton(button);

    // Created before the background, so the face covers the part of the arrow that overlaps it.
    const auto arrow = Box(button, Colors::White, 8.f).Size(56.f, 56.f);
    view._arrow = arrow.GetRect();

    const auto background = Group(button, "Background").Fill();
    view._background = background.GetRect();
    // The opposite insets move the shade 10 units down without changing its height, and it shows
    // as a lip under the face.
    Box(background, Tones::Paper.shade, Theme::SmallCorner).Fill({.bottom = -Lip, .top = Lip});
    const auto face = Box(background, Colors::White, Theme::SmallCorner).Fill();
    view._backgroundImage = face;
    view._backgroundShine = face.Add<ShineEffect>(ShineSettings{.strength = 0.5f, .interval = 2.4f});
    // The negative fill spreads the frame 4 units past the face on every side. It starts hidden
    // and is shown for the upcoming reward.
    const auto edge = Frame(background, Tones::Reward.face, Theme::SmallCorner, 9.f).Fill(-4.f).Hidden();
    view._backgroundEdge = edge;

    const auto icon = Icon(button, "", 160.f).At(Anchor::Top, 0.f, 12.f);
    view._rewardIcon = icon;
    view._iconShine = icon.Add<ShineEffect>(ShineSettings{.strength = 0.7f, .interval = 1.6f});

    const auto amount = Title(button, {}, 58.f).Dock(Anchor::Bottom, 70.f, 8.f, 10.f).Align(Anchor::Center);
    // SetupEcoReward looks for this effect on the amount's own node, so it has to stay there for
    // the currency's gradient to appear.
    amount.Add<GradientEffect>(Colors::White, Colors::White);
    view._rewardAmount = amount;
    // Name and amount dock at the same bottom strip, so at most one of them may be active at a
    // time.
    const auto name = Text(button, {}, 40.f).Dock(Anchor::Bottom, 56.f, 8.f, 12.f).Align(Anchor::Center).Hidden();
    view._rewardName = name;
    return root.Wake(view);
}

} // namespace Corvel
