#include "online/lobby/pedestals/PartyPedestal.h"

#include "engine/canvas/layout/LayoutElement.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "online/lobby/pedestals/PartyPlayerInfoView.h"
#include "online/lobby/pedestals/PedestalClickHandler.h"
#include "ui/effects/UIGradient.h"
#include "ui/kit/Kit.h"
#include "ui/motion/Rotators.h"

namespace Corvel {

using namespace Kit;

namespace {

/// In the character's own units.
constexpr float ModelHeight = 2.f;
constexpr float LeanDegrees = -10.f;
constexpr float TopSquash = 0.34f;
constexpr float SideHeight = 64.f;

} // namespace

Ref<PartyPedestal> PartyPedestal::Build(Node& parent, std::string name, float height, int sortingOrder) {
    Draft root(parent, std::move(name));
    const float width = height * 0.95f;
    Place(*root).Size(width, height * HeightPerCharacter);
    auto& pedestal = root->Add<PartyPedestal>();
    pedestal._sortingOrder = sortingOrder;
    pedestal._proximityRoot = *root;

    // Light rays behind a free pedestal while it looks for a player.
    const auto rays = Group(root, "Rays").Size(0.f).On(Anchor::Bottom, 0.f, height * 0.55f);
    Icon(rays, "particles/rays", width * 1.5f).On(Anchor::Center).Tint(Colors::White.WithAlpha(0.35f));
    rays.GetNode().Add<RotateView>(12.f);
    pedestal._raysParticleSystem = ParticleImage::Build(rays, "Sparks",
                                                        {.sprite = "particles/spark",
                                                         .loop = true,
                                                         .unscaledTime = true,
                                                         .rateOverTime = 5.f,
                                                         .shape = ParticleShape::Ring(width * 0.35f),
                                                         .lifetime = {0.8f, 1.4f},
                                                         .speed = {20, 50},
                                                         .size = {24, 44},
                                                         .color = ParticleColor(Colors::White),
                                                         .velocity = {0, 80, 0},
                                                         .colorOverLife = OverLife::FadeOut()});
    pedestal._rays = rays.GetNode();

    // The slab: a land-coloured top on a darker side, as the islands are drawn.
    const auto body = Group(root, "Body").Size(0.f).At(Anchor::Bottom, 0.f, SideHeight + width * TopSquash * 0.5f);
    GroundShadow(body, width * 1.15f).On(Anchor::Center, 0.f, -SideHeight - 6.f);
    Box(body, Tones::Land.shade, RoundedBox::Round)
        .Size(width, width * TopSquash + SideHeight)
        .On(Anchor::Center, 0.f, -SideHeight * 0.5f)
        .Named("Side");
    const auto top = Disc(body, Tones::Land.face, width).On(Anchor::Center).Named("Top");
    top.GetNode().SetLocalScale({1.f, TopSquash, 1.f});
    Disc(body, Tones::Land.shade.WithAlpha(0.35f), width * 0.7f)
        .On(Anchor::Center)
        .GetNode()
        .SetLocalScale({1.f, TopSquash, 1.f});

    const auto search = Disc(body, Tones::Neutral.face, 130.f).On(Anchor::Center, 0.f, height * 0.45f).Named("Search");
    Symbol(search, "search", 80.f).On(Anchor::Center);
    pedestal._searchIcon = search.GetNode();
    const auto pending = Disc(body, Tones::Reward.face, 130.f).On(Anchor::Center, 0.f, height * 0.45f).Named("Pending");
    Hourglass(pending, 84.f).On(Anchor::Center);
    pedestal._pendingIcon = pending.GetNode();
    pedestal._searchIcon->SetActive(false);
    pedestal._pendingIcon->SetActive(false);

    // The character stands on the slab's middle, leaning back a little as the islands are seen.
    const auto stand = Group(body, "Stand").Size(0.f).On(Anchor::Center);
    Node& holder = stand.GetNode().CreateChild("Character");
    holder.SetLocalPosition({0.f, 0.f, -height});
    holder.SetLocalScale(Vector3(height / ModelHeight));
    holder.SetLocalRotation(AngleAxis(LeanDegrees, Axis::Right));
    pedestal._characterContainer = holder;

    auto& animator = root->Add<PartyPedestalAnimator>();
    animator.Body = body.GetNode();
    animator.Top = top;
    animator.Stand = stand.GetNode();
    pedestal._animator = animator;

    // Above the character, in front of it: the label and the host badge.
    const auto front = Group(root, "Front").Fill().Lift(sortingOrder + 1);
    pedestal._characterInfoView = PartyPlayerInfoView::Build(front);
    Place(pedestal._characterInfoView->Owner()).At(Anchor::Top, 0.f, 0.f);
    // It hugs its word, which a language may write longer than "Host", rather than shrink it away.
    const auto host = Tag(front, "Multiplayer/pa_host", Tones::Special).Height(64.f).At(Anchor::Top, 0.f, -40.f);
    host.GetNode().GetOrAdd<LayoutElement>().SetMin(HorizontalAxis, 170.f);
    // Its word's strokes that hang below the line (Nastaliq's) stay off the player's name under it.
    host.label->SetKeepsInkInside(true);
    pedestal._hostLabel = host.GetNode();
    pedestal._hostLabelFace = host;
    pedestal._hostLabel->SetActive(false);

    auto& clicks = AsButton(root).GetNode().Add<PedestalClickHandler>();
    clicks.KickTooltip = PedestalKickTooltip::Build(front);
    Place(clicks.KickTooltip->Owner()).At(Anchor::Top, 0.f, 120.f);
    pedestal._pedestalClickHandler = clicks;
    return root.Wake(pedestal);
}

} // namespace Corvel
