#include "ui/playerhud/PlayerHudView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

/// Over the effects of the arena.
constexpr int TagSortingOrder = 200;
constexpr float NameSize = 42.f;
constexpr float PlateHeight = 54.f;
constexpr float PlatePadding = 14.f;
/// Dark enough that a name paled for ink reads on it over the lightest land as over the brightest zone.
constexpr Color PlateColor = Theme::Ink.WithAlpha(0.85f);

} // namespace

Ref<PlayerHudView> PlayerHudView::Build(Node& parent) {
    Draft root(parent, "PlayerHud");
    auto& view = root->Add<PlayerHudView>();
    view._followTarget = root->Add<FollowTarget>();
    view.UpdateScaleOffset(1.f);

    const auto tag = Make<Canvas>(root, "Tag", CanvasSpace::World).Size(420.f, 56.f);
    tag.GetNode().SetLocalScale(1.f / CanvasUnitsPerUnit);
    tag.GetRect().SetAnchoredPosition({0.f, -TagDrop});
    tag->SetReceivesPointer(false);
    tag->SetSortingOrder(TagSortingOrder);
    view._canvas = tag;
    view._fade = tag.GetNode().Add<CanvasGroup>();
    view._fade->SetBlocksRaycasts(false);

    // A name in a team's or a skin's colour may stand on ground of that very colour: the plate keeps it apart.
    auto plate = Box(tag, PlateColor, RoundedBox::Round).Named("Plate").On(Anchor::Center).Height(PlateHeight);
    plate.HugWidth();
    AsRow(plate, 0.f, Insets::Sides(PlatePadding, 0.f));
    view._namePlate = plate;
    view._nameText = Title(plate, {}, NameSize).Named("Name");
    view._nameText->SetRichText(false);

    const auto picture = Disc(tag, Colors::White, 76.f).Named("Picture").On(Anchor::Top, 0.f, 40.f).Hidden();
    Frame(picture, Theme::Ink, RoundedBox::Round, 5.f).Fill(-4.f);
    view._profilePictureContainer = picture;
    view._profilePictureImage = Icon(Group(picture, "Window").Fill(5.f).Clip(33.f), {}, 66.f);

    view._elementsContainer = Group(tag, "Elements").Size(0.f).On(Anchor::Bottom, 0.f, -16.f);
    return root.Wake(view);
}

} // namespace Corvel
