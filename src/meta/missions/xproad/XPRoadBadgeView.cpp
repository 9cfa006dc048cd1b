/*
 * Paints rank data onto badge and plate nodes that are already built. Both SetData methods can run
 * again on the same view, so they set visibility both ways instead of only turning parts on. The
 * gleam on the plate is a separate tween that starts only when AnimateReflection is called.
 */
#include "meta/missions/xproad/XPRoadBadgeView.h"

#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/xproad/XPRoadModel.h"

namespace Corvel {

namespace {

constexpr float ReflectionTravel = 400.f;
constexpr float ReflectionSeconds = 1.f;

} // namespace

void XPRoadBadgeView::SetData(const XPRoadRankModel& rank, int starCount) const {
    _disc->SetColor(rank.MainColor);
    _badgeImage->SetSprite(Art::Get(rank.Icon));
    const Ref<Sprite> star = Art::Get(rank.StarIcon);
    // A starCount of 2 lights the first two images and hides the third; 0 hides the whole row.
    for (std::size_t i = 0; i < _starImages.size(); ++i) {
        _starImages[i]->SetSprite(star);
        _starImages[i]->Owner().SetActive(static_cast<int>(i) < starCount);
    }
}

void XPRoadRankLabelView::SetData(const XPRoadStepModel& step) const {
    const XPRoadRankModel* rank = XPRoadHelper::GetRankModel(step.RankId);
    // An unknown rank id leaves the plate as it was.
    if (!rank) {
        return;
    }
    for (const Handle<Image>& image : _overrideImages) {
        image->Owner().SetActive(!rank->OverrideBackground.empty());
        if (!rank->OverrideBackground.empty()) {
            image->SetSprite(Art::Get(rank->OverrideBackground));
        }
    }
    // The index is copied, so the text callback does not depend on the lifetime of step.
    _rankLabel->SetLocalizedText([index = step.Index] { return XPRoadHelper::GetStepName(index, true); });
    _rankLabel->SetColor(rank->LightColor);
    _mainPanel->SetColor(rank->MainColor);
    _darkPanel->SetColor(rank->DarkColor);
    _lightPanel->SetColor(rank->LightColor.WithAlpha(0.35f));
}

// The gleam speeds up from the centre to 400, jumps to -400 and slows back into the centre, two
// seconds in all, so the jump falls where it moves fastest.
void XPRoadRankLabelView::AnimateReflection() {
    // Killing comes first because the old run's OnKill hides the reflection, which would undo the
    // SetActive below.
    _reflectionSequence.Kill();
    RectTransform& reflection = *_reflection;
    // It rests out of sight, and shows only while it runs.
    reflection.Owner().SetActive(true);
    reflection.SetAnchoredPosition({0.f, 0.f});
    _reflectionSequence =
        Tween::Sequence()
            .Append(Tween::AnchoredMoveX(reflection, ReflectionTravel, ReflectionSeconds).Ease(Ease::InQuart))
            .AppendCallback(this, [this] { _reflection->SetAnchoredPosition({-ReflectionTravel, 0.f}); })
            .Append(Tween::AnchoredMoveX(reflection, 0.f, ReflectionSeconds).Ease(Ease::OutQuart))
            .OnKill(this, [this] { _reflection->Owner().SetActive(false); })
            .Link(Owner());
}

} // namespace Corvel
