#include "meta/events/teambattle/arena/views/TeamBattleProgressViewV2.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Width = 1000.f;
constexpr float Height = 190.f;
constexpr float BarWidth = 360.f;
constexpr float BarHeight = 70.f;
constexpr float LogoSize = 150.f;

} // namespace

Ref<TeamBattleProgressViewV2> TeamBattleProgressViewV2::Build(Node& parent) {
    Draft root(parent, "TeamProgress");
    Place(*root).Size(Width, Height).At(Anchor::Top, 0.f, 40.f);
    auto& view = root->Add<TeamBattleProgressViewV2>();
    view._container = root->Get<RectTransform>();

    const auto side = [&root](Side& side, std::string name, Anchor anchor, float x) {
        const auto group = Group(*root, std::move(name)).Size(BarWidth + 60.f, Height).At(anchor, x, 0.f);
        const auto bar =
            Bar(group, Tone::From(Colors::White), Ground::Color, BarHeight).Width(BarWidth).At(Anchor::Top, 0.f, 10.f);
        side.Fill = bar.fill;
        side.Percent = bar.label;
        side.Circle = Disc(group, Colors::White, 64.f).At(Anchor::Top, -BarWidth / 2.f - 10.f, 13.f);
        const auto count = Amount(group, "person", Literal("0"), Theme::BodyText).At(Anchor::Top, 0.f, 100.f);
        side.Count = count.label;
        side.CountIcon = count.icon->Owner();
    };
    side(view._ours, "Ours", Anchor::TopLeft, 0.f);
    side(view._theirs, "Theirs", Anchor::TopRight, 0.f);

    const auto logo = Group(*root, "Logo").Size(LogoSize).At(Anchor::Top, 0.f, 0.f);
    view._logo = logo->Owner();
    const auto ring = Ring(logo, LogoSize, Tones::Reward, Ground::Color).Fill();
    view._logoFill = ring.fill;
    view._logoCrown = Icon(logo, "crown", LogoSize * 0.6f).On(Anchor::Center).GetRect();
    return root.Wake(view);
}

} // namespace Corvel
