/*
 * Builds the carousel's node tree: a tilted ground disc and a stage that holds the pedestals. The
 * handles and skin placement values the carousel works with are filled in along the way, and the
 * tree is woken last, once they are in place.
 */
#include "characters/carousel/CharacterInfosCarousel.h"

#include "characters/carousel/CharacterPedestal.h"
#include "characters/widgets/CharacterSkewedGround.h"
#include "engine/scene/Template.h"
#include "ui/effects/UIGradient.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float GroundDiameter = 1500.f;
constexpr float CharacterHeight = 430.f;
/// In the character's own units.
constexpr float ModelHeight = 2.f;
constexpr float LeanDegrees = -10.f;

} // namespace

Ref<CharacterInfosCarousel> CharacterInfosCarousel::Build(Node& parent, int sortingOrder) {
    Draft root(parent, "Carousel");
    auto& carousel = Place(*root).Fill().Add<CharacterInfosCarousel>();
    carousel._sortingOrder = sortingOrder;
    carousel._skinPositionOffset = {0.f, 0.f, -CharacterHeight};
    carousel._defaultSkinRotation = {LeanDegrees, 0.f, 0.f};
    // Turns the model's own units into canvas units: 430 / 2 = 215, so a model 2 units tall stands
    // 430 high.
    carousel._skinScale = Vector3(CharacterHeight / ModelHeight);

    // The ground lies under the focused pedestal, in the middle of the canvas's lower half.
    const auto ground = Disc(root, Colors::White, GroundDiameter).Named("Ground");
    RectTransform& groundRect = ground.GetRect();
    groundRect.SetAnchors({0.5f, carousel._pedestalVerticalAnchor}, {0.5f, carousel._pedestalVerticalAnchor});
    groundRect.SetAnchoredPosition({0.f, 0.f});
    // GroundFor's 16:9 case leaves the ground as it was built, so this tilt is the one such a
    // screen shows.
    ground.GetNode().SetLocalRotation(AngleAxis(SmallPhoneGroundAngle, Axis::Right));
    ground.Add<UIGradient>(Color::Hex(0x7FD8F7), Color::Hex(0x3E9BFF), 0.f);
    carousel._ground = groundRect;
    carousel._skewedGround = CharacterSkewedGround::Build(ground, GroundDiameter);
    Place(carousel._skewedGround->Owner()).On(Anchor::Center);

    const auto stage = Group(root, "Pedestals").Size(0.f).At(Anchor::Bottom);
    for (int i = 0; i < PedestalCount; ++i) {
        carousel._pedestals.push_back(CharacterPedestal::Build(stage, "Pedestal" + std::to_string(i), CharacterHeight));
    }
    // 3 / 2 gives index 1, the middle pedestal. FocusedPedestal reads the list through at(), so
    // the index must stay inside it.
    carousel._currentPedestalIndex = PedestalCount / 2;
    return root.Wake(carousel);
}

} // namespace Corvel
