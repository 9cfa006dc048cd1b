/*
 * Drives a flag, name and progress bar through one shared tween handle. Showing scales the body up
 * and then hands over to an endless bobbing loop; hiding scales it to zero and then switches the
 * node off. The data setters write to the widgets only and leave the motion alone.
 */
#include "meta/home/widgets/CountryProgressBarView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Locale.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"
#include "meta/world/WorldV3CountryModel.h"
#include "ui/kit/Theme.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float GrowFromScale = 0.5f;
constexpr float ShowSeconds = 0.5f;
constexpr float FloatDepth = 10.f;
constexpr float FloatSeconds = 2.f;

} // namespace

void CountryProgressBarView::SetEnabled(bool isEnabled, bool instant, float duration) {
    // Stops the bobbing or a half-done scale first, so that it cannot overwrite the reset below.
    _motion.Kill();
    // An animated hide ends at scale 0, so without this an instant show would switch on an
    // invisible body.
    _body->SetLocalScale(1.f);
    if (instant) {
        Owner().SetActive(isEnabled);
    } else if (isEnabled) {
        Grow(duration);
    } else {
        // The node stays active until the shrink ends: switching it off earlier would run
        // OnDisable, which kills this tween.
        _motion = Tween::Scale(*_body, 0.f, duration).OnComplete(this, [this] { Hide(); });
    }
}

void CountryProgressBarView::Hide() const {
    Owner().SetActive(false);
}

Task<> CountryProgressBarView::PlayShowAnimation() {
    Grow(ShowSeconds);
    // Waits for the grow tween, taken from the handle before Float puts its endless loop there.
    return _motion.Await();
}

void CountryProgressBarView::Grow(float duration) {
    Owner().SetActive(true);
    _motion.Kill();
    _motion = Tween::Scale(*_body, 1.f, duration).From(GrowFromScale).Ease(Ease::OutBack);
    _motion.OnComplete(this, [this] { Float(); });
}

void CountryProgressBarView::Float() {
    // Swings between 0 and -10, 2 seconds each way, so a full cycle takes 4 seconds.
    _motion = Tween::AnchoredMoveY(RectTransform::Of(*_body), -FloatDepth, FloatSeconds)
                  .From(0.f)
                  .Ease(Ease::InOutSine)
                  .Loops(Tween::Forever, LoopMode::Yoyo);
}

void CountryProgressBarView::SetCountryData(const Handle<WorldV3CountryModel>& country, float progress,
                                            const Color& color) const {
    if (!country) {
        return;
    }
    SetCountryData(country->RectangleFlag(), country->LocalizedName(), progress, color);
    // The name follows the language, which may change while the home is shown.
    _countryName->SetLocalizedText([country, shown = _countryName->Text()] {
        return country ? Localization::ToUpper(country->LocalizedName()) : shown;
    });
}

void CountryProgressBarView::SetCountryData(const Ref<Sprite>& flag, std::string_view countryName, float progress,
                                            const Color& color) const {
    _flagImage->SetSprite(flag);
    _flagFrame->SetActive(static_cast<bool>(flag));
    _countryName->SetText(Localization::ToUpper(countryName));
    // The label rounds while the fill does not: 0.426 reads as 43 percent but fills 0.426 of the
    // bar.
    _progressText->SetText(Locale::FormatPercent(Math::RoundToInt(progress * 100.f)));
    _progressFill->SetFillAmount(progress);
    SetColor(color);
}

void CountryProgressBarView::SetColor(const Color& color) const {
    _progressFill->SetTone(Kit::Tone::From(color));
}

} // namespace Corvel
