/*
 * Builds the node tree of one racer's bar and hands its parts to the view: a portrait with a crown
 * beside a bar that fills. Both kinds of racer get the same parts, and the flag decides which
 * label stays visible. Colours, picture, name and counts are left for `Initialize`.
 */
#include "meta/events/killtowin/KillToWinPlayerView.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PictureSize = 108.f;
constexpr float CrownSize = 72.f;

} // namespace

Ref<KillToWinPlayerView> KillToWinPlayerView::Build(Node& parent, bool isLocalPlayer) {
    Draft draft(parent, isLocalPlayer ? "You" : "Opponent");
    const auto root = Place(*draft).Height(Height);
    // Stretched across the parent and hung from its top edge, so a `slotY` of 0 is the first place
    // and lower places are negative.
    root.GetRect().SetAnchorMin({0.f, 1.f});
    root.GetRect().SetAnchorMax({1.f, 1.f});
    root.GetRect().SetPivot({0.5f, 1.f});
    root.GetRect().SetSizeDelta({0.f, Height});
    auto& view = draft->Add<KillToWinPlayerView>();
    const auto row = Row(root, 18.f).Fill().Align(Anchor::Left);

    const auto portrait = Group(row, "Portrait").Size(PictureSize, PictureSize);
    Disc(portrait, Colors::White, PictureSize);
    // 12 smaller than the disc, which leaves a white rim of 6 all round.
    view._picture = Icon(portrait, {}, PictureSize - 12.f).On(Anchor::Center);
    view._crown = Icon(portrait, "crown", CrownSize).On(Anchor::TopRight, -8.f, -10.f);

    const auto bar = Bar(row, Tones::Reward, Ground::Panel, 70.f).Grow();
    view._slider = bar.fill;
    view._killCount = bar.label;
    const auto you = Tag(bar, "You", Tones::Neutral).At(Anchor::Left, 16.f, 0.f);
    view._you = you;
    // An opponent is named where the local player's bar says "You".
    const auto name =
        Text(bar, {}, 40.f).Named("Name").Size(300.f, 60.f).At(Anchor::Left, 46.f, 0.f).Align(Anchor::Left);
    // A name is shown as it is written, with no markup read from it.
    name->SetRichText(false);
    view._name = name;
    // The unused label is hidden rather than left out, so both handles are set for either kind of
    // racer.
    if (!isLocalPlayer) {
        you->Owner().SetActive(false);
    } else {
        name.GetNode().SetActive(false);
    }
    return draft.Wake(view);
}

} // namespace Corvel
