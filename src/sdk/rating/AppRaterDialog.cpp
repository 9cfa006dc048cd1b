/*
 * Runs the rating prompt from opening to removal, one at a time. Show builds it with its stars
 * greyed; then the first Rate or Decline settles it, reports to analytics and leads to Dismiss,
 * after a pause for thanks when stars were given.
 */
#include "sdk/rating/AppRaterDialog.h"

#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/tween/Tween.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/kit/Theme.h"

namespace Corvel::Sdk {

namespace {

constexpr float ThanksSeconds = 1.2f;
/// Faded in the grey of what is off, so that a star reads as given only once it is tapped.
constexpr Color Unlit = Color::Hex(0xA9B2CE, 0.45f);

// Not reset by hand: Show relies on the handle testing false once its dialog is destroyed.
Handle<AppRaterDialog> shown;

} // namespace

Handle<AppRaterDialog> AppRaterDialog::Show() {
    if (!shown) {
        shown = Build(Scenes::Active().Root());
        for (const Handle<Node>& star : shown->_stars) {
            if (const auto graphic = star->Get<Graphic>()) {
                graphic->SetColor(Unlit);
            }
        }
    }
    return shown;
}

bool AppRaterDialog::IsShown() {
    return static_cast<bool>(shown);
}

void AppRaterDialog::Rate(int stars) {
    // The exchange returns the old flag, so a second tap, or a decline during the thanks, sends no
    // event.
    if (std::exchange(_isAnswered, true)) {
        return;
    }
    // Rate(3) lights indices 0 to 2 and leaves 3 and 4 grey.
    for (int star = 0; star < StarCount; ++star) {
        if (const auto graphic = _stars[static_cast<std::size_t>(star)]->Get<Graphic>()) {
            graphic->SetColor(star < stars ? Colors::White : Unlit);
        }
    }
    TrackingHelper::TrackCustom("app_rating", {{"stars", stars}});
    _question->SetActive(false);
    _decline->SetActive(false);
    _thanks->SetActive(true);
    Tween::DelayedCall(this, ThanksSeconds, [this] { Dismiss(); });
}

void AppRaterDialog::Decline() {
    if (std::exchange(_isAnswered, true)) {
        return;
    }
    TrackingHelper::TrackCustom("app_rating_declined");
    Dismiss();
}

void AppRaterDialog::Dismiss() const {
    Owner().SetActive(false);
    Destroy(Owner());
}

} // namespace Corvel::Sdk
