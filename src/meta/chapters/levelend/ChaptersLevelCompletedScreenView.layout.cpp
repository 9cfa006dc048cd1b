/*
 * Builds the node tree of the level-completed screen and stores its parts in the view's fields,
 * but plays nothing. The background sparkles and both level labels are left inactive for the
 * view's own methods to switch on. The character and the confetti get explicit sorting orders, and
 * waking the view comes last, once its fields are filled.
 */
#include "meta/chapters/levelend/ChaptersLevelCompletedScreenView.h"

#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "meta/levelend/Celebration.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

// One step above the screens, while the confetti is lifted one step higher still, so that it falls
// in front of the character.
constexpr int CharacterOrder = UISortingOrder::Screens + 1;
constexpr float CharacterHeight = 360.f;

// At 8 sparks a second, living 1 to 1.8 s, about 8 to 14 are in view at once.
ParticleEffect Sparkles() {
    return {.sprite = "particles/spark",
            .duration = 4.f,
            .loop = true,
            .rateOverTime = 8.f,
            .shape = ParticleShape::Circle(480.f),
            .lifetime = {1.f, 1.8f},
            .speed = {20.f, 60.f},
            .size = {30.f, 60.f},
            .color = ParticleColor::OneOf({Theme::Gold, Colors::White, Tones::Pink.face}),
            .sizeOverLife = OverLife::Pop()};
}

} // namespace

Ref<ChaptersLevelCompletedScreenView> ChaptersLevelCompletedScreenView::Build(Node& parent) {
    Draft root(parent, "ChaptersLevelCompleted");
    auto& view = root->Add<ChaptersLevelCompletedScreenView>();
    Node& content = view.CreateContent(UITransitions::Fade());
    // Only the road shows behind it, so nothing else may be tapped meanwhile.
    Blocker(content, "Blocker").Fill();

    const auto sparkles = Group(content, "Sparkles").Size(960.f, 960.f).At(Anchor::Center, 0.f, 260.f);
    view._bgVFX = ParticleImage::Build(sparkles, "Sparkles", Sparkles());
    view._bgVFX->Owner().SetActive(false);

    // Under the character's feet, clear of the level panel at the top.
    const auto heading = Group(content, "Heading").Size(960.f, 180.f).On(Anchor::Center, 0.f, -300.f);
    // Both labels share the same place, alignment and tilt, so that one can cover the other
    // exactly; they differ in tint.
    view._levelText = Title(heading, {}, Theme::DisplayText).Fill().Align(Anchor::Center).Tint(Theme::Gold).Tilt(-3.f);
    view._levelTextTemp =
        Title(heading, {}, Theme::DisplayText).Fill().Align(Anchor::Center).Tint(Colors::White).Tilt(-3.f);
    view._levelText->Owner().SetActive(false);
    view._levelTextTemp->Owner().SetActive(false);

    const auto stage = Group(content, "Stage").Size(CharacterHeight, CharacterHeight).At(Anchor::Center, 0.f, 60.f);
    view._skinDisplayView = SkinDisplayView::Build(stage, CharacterOrder, CharacterHeight);

    // The two reward nodes are bare position marks, mirrored 240 units to either side of the
    // centre.
    view._leftRewardAnchor = Group(content, "LeftReward").Size(10.f, 10.f).On(Anchor::Center, -240.f, -160.f).GetRect();
    view._rightRewardAnchor =
        Group(content, "RightReward").Size(10.f, 10.f).On(Anchor::Center, 240.f, -160.f).GetRect();
    view._confetti = Celebration::BuildConfetti(Group(content, "Foreground").Fill().Lift(CharacterOrder + 1));
    return root.Wake(view);
}

} // namespace Corvel
