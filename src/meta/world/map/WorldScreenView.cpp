/*
 * Runs the world map screen, from plain browsing to the steps after a country is completed. OnOpen
 * resets the state, colours the map, selects the country being filled and then picks a path:
 * celebrate and offer the next step, offer it at once, or just show the card. Select is the one
 * place that changes the selection, and it keeps map, pin and card in agreement with it.
 * `_isChoosing` changes what colours mean and what Confirm does, so it is set before Select is
 * called.
 */
#include "meta/world/map/WorldScreenView.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/home/AppRateController.h"
#include "meta/home/HomeController.h"
#include "meta/levelend/Celebration.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldLeagueController.h"
#include "meta/world/WorldSimulationController.h"
#include "meta/world/map/WorldMapGraphic.h"
#include "skins/SkinController.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Theme.h"
#include "ui/navbar/NavBarController.h"
#include "utils/ScopeExit.h"
#include "utils/lighting/LightController.h"
#include "utils/loading/LoadingView.h"

namespace Corvel {

namespace {

constexpr float ZoomStep = 1.7f;
constexpr float GlideSeconds = 0.6f;
constexpr float PaintDelay = 0.45f;
constexpr float PaintSeconds = 0.5f;
constexpr float CelebrationSeconds = 1.3f;
constexpr float CardMargin = 56.f;
/// How much of the paint's colour the country being filled has.
constexpr float FillingTint = 0.35f;

Color PaintColor() {
    return ServiceController::Get<SkinController>()->GetCurrentSkin()->ZoneColor();
}

} // namespace

// These two ways of opening leave the player free to look around; they also make room for the
// navigation bar.
bool WorldScreenView::IsBrowsing(WorldWorldOpenTypes type) {
    return type == WorldWorldOpenTypes::Default || type == WorldWorldOpenTypes::ViewCountry;
}

void WorldScreenView::OnWake() {
    _map->CountryTapped.Subscribe(this, &WorldScreenView::OnCountryTapped);
    _confirm->Click.Subscribe(this, &WorldScreenView::Confirm);
    _previous->Click.Subscribe(this, [this] { Step(-1); });
    _next->Click.Subscribe(this, [this] { Step(1); });
    _zoomIn->Click.Subscribe(this, [this] { _map->ZoomBy(ZoomStep); });
    _zoomOut->Click.Subscribe(this, [this] { _map->ZoomBy(1.f / ZoomStep); });
}

void WorldScreenView::OnOpen() {
    const WorldWorldOpenTypes type = Data().Model.OpenType;
    const auto current = _world->CurrentPlayerFillingCountry();
    // Has to be false before the countries are coloured: ColorOf looks into `_selected` while
    // choosing, and that is emptied on the next line.
    _isChoosing = false;
    _selected.Reset();
    _candidates = ServiceController::Get<WorldCountryController>()->AllActiveCountries();
    _map->Load();
    for (const auto& country : _candidates) {
        _map->SetCountryColor(*country, ColorOf(*country));
    }
    _map->Focus(*current, 0.f);
    // When browsing, the card is raised by the height of the navigation bar on top of its margin.
    _card->SetAnchoredPosition({0.f, CardMargin + (IsBrowsing(type) ? NavBarController::BarHeight : 0.f)});
    _confirm->Owner().SetActive(false);
    SetBrowsable(true);
    _title->SetTerm("World/Title");
    ShowOwnedCount();
    Select(current);

    // A finished country is celebrated first, and OfferNextStep follows from there. Browsing goes
    // straight to the offer too if a country must be chosen.
    if (type == WorldWorldOpenTypes::Choose || type == WorldWorldOpenTypes::WorldCompleted) {
        CelebrateConquest(OpenToken()).Forget();
    } else if (!IsBrowsing(type) || _world->MustChooseCountry()) {
        OfferNextStep();
    } else {
        ShowCard();
    }
    const auto lights = ServiceController::Get<LightController>();
    // Remembered so that OnClose can put back the light that was on before.
    _lightsBefore = lights->CurrentLightId();
    lights->SetLight(LightIds::World);
    _world->Opened.Raise(true, Data().Model);
}

void WorldScreenView::OnClose() {
    ServiceController::Get<LightController>()->SetLight(_lightsBefore);
    _world->Opened.Raise(false, Data().Model);
}

void WorldScreenView::OnLateUpdate() {
    // The map may be gliding or dragged, so the pin's place is worked out again every frame.
    if (IsOpen() && _selected) {
        _pin->SetAnchoredPosition(_map->PositionOf(*_selected));
    }
}

Task<> WorldScreenView::CelebrateConquest(CancellationToken token) {
    // Held until the coroutine ends, so no input arrives while the country is being painted.
    const UILease block = AcquireInputBlock();
    // A copy of the handle, so the paint animation keeps to this country whatever `_selected`
    // becomes.
    const auto country = _selected;
    const bool completesContinent = _simulation->OwnsContinent(country->continent);
    _card->Owner().SetActive(false);
    _title->SetText(Localization::Translate(
        "World/Conquered",
        {{"NAME", completesContinent ? ContinentName(country->continent) : country->LocalizedName()}}));
    // The country goes back to bare land first, so that the paint can be seen spreading from
    // nothing.
    _map->SetCountryColor(*country, Kit::Tones::Land.face);
    co_await Delay(PaintDelay, token);

    Celebration::Play(*_confetti, "LandCompleted_Fly");
    const auto paint = [this, country](Color color) { _map->SetCountryColor(*country, color); };
    co_await Tween::Value(this, Kit::Tones::Land.face, PaintColor(), PaintSeconds, paint).Unscaled().Await(token);
    co_await Delay(CelebrationSeconds, token);
    AppRateController::Prompt(AppRatePlacement::country_complete);
    OfferNextStep();
}

void WorldScreenView::OfferNextStep() {
    _confirm->Owner().SetActive(true);
    _isChoosing = _world->MustChooseCountry();
    if (_isChoosing) {
        _title->SetTerm("World/Choose");
        _confirmText->SetTerm("World/Go");
        // From here the arrows step through the countries on offer, no longer through all active
        // ones.
        _candidates = _world->PickableCountries();
        // Runs after `_isChoosing` is set, which makes ColorOf show the selected country in gold.
        Select(_candidates.front());
        _map->Focus(*_selected, GlideSeconds);
    } else {
        ShowLeague();
    }
    Celebration::PopIn(_title->Owner());
    ShowCard();
}

void WorldScreenView::ShowLeague() {
    const bool hasLeague = WorldLeagueController::IsIntroductionDue() || WorldLeagueController::UserEnrolled();
    _title->SetTerm("World/Completed");
    _confirmText->SetTerm("World/Go");
    _flag->SetSprite(Art::Get(hasLeague ? "crown" : "trophy"));
    _name->SetTerm(hasLeague ? "World/League" : "World/Champion");
    _status->SetTerm(hasLeague ? "World/LeagueHint" : "World/ChampionHint");
    // A factor of zero is clamped to the smallest zoom, so the map glides out as far as it goes.
    _map->ZoomBy(0.f);
    // The card now speaks of the league; tapping or stepping to a country would overwrite its
    // flag, name and status.
    SetBrowsable(false);
}

void WorldScreenView::SetBrowsable(bool isBrowsable) const {
    _map->SetRaycastTarget(isBrowsable);
    _previous->Owner().SetActive(isBrowsable);
    _next->Owner().SetActive(isBrowsable);
}

void WorldScreenView::ShowOwnedCount() {
    const int owned = _simulation->OwnedCountryCount();
    // Counts against `_candidates`, so it has to run while they are still all active countries,
    // before OfferNextStep narrows them. With 3 owned of 12 the bar is a quarter full.
    _ownedCount->SetText(fmt::format("{} / {}", owned, _candidates.size()));
    _ownedFill->SetFillAmount(static_cast<float>(owned) / static_cast<float>(_candidates.size()));
}

void WorldScreenView::ShowCard() {
    Celebration::PopIn(_card->Owner());
}

void WorldScreenView::Select(const Handle<WorldV3CountryModel>& country) {
    // The selection is swapped before the old country is recoloured; otherwise ColorOf would still
    // take it for the selected one and leave it gold.
    if (const auto previous = std::exchange(_selected, country)) {
        _map->SetCountryColor(*previous, ColorOf(*previous));
    }
    _map->SetCountryColor(*country, ColorOf(*country));
    _map->SetSelected(country);
    _flag->SetSprite(country->RectangleFlag());
    _pinFlag->SetSprite(country->RectangleFlag());
    _name->SetText(country->LocalizedName());
    _status->SetText(StatusOf(*country));
    // While choosing, an owned country can be looked at but not confirmed.
    _confirmButton->SetInteractable(!_isChoosing || !_simulation->Owns(*country));
    Celebration::PopIn(_pin->Owner());
}

void WorldScreenView::OnCountryTapped(const Handle<WorldV3CountryModel>& country) {
    ServiceController::Get<AudioManager>()->Play("Tap");
    Select(country);
}

void WorldScreenView::Step(int direction) {
    const auto count = std::ssize(_candidates);
    const auto found = std::ranges::find(_candidates, _selected);
    // Adding the count keeps a step back from going negative: of 5 countries, index 0 and
    // direction -1 give 4. A selection that is not in the list, such as a tapped country that is
    // not on offer, leads to the first one.
    Select(_candidates[found == _candidates.end() ? 0 : (found - _candidates.begin() + direction + count) % count]);
    _map->Focus(*_selected, GlideSeconds);
}

void WorldScreenView::Confirm() {
    const bool fillsChosenCountry = _isChoosing;
    // A refused choice leaves the screen as it is, before any enrolment or change of screen.
    if (fillsChosenCountry && !_world->ChooseCountry(*_selected)) {
        return;
    }
    if (WorldLeagueController::IsIntroductionDue()) {
        ServiceController::Get<WorldLeagueController>()->Enroll();
    }
    if (fillsChosenCountry) {
        GoFillCountry().Forget();
    } else {
        ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::LevelEnd);
    }
}

Task<> WorldScreenView::GoFillCountry() {
    const auto home = ServiceController::Get<HomeController>();
    const auto loading = ServiceController::TryGet<LoadingView>();
    // Without a loading view there is nothing to cover the change, so home opens directly.
    if (!loading) {
        co_await home->OpenAsync(HomeOpeningOrigin::LevelEnd);
        co_return;
    }
    // A splash of the player's paint covers the map, and opens on the home of the country to fill.
    loading->SetCustomMask(Art::Get("splat"), /*forOnce=*/true);
    loading->SetCustomMaskColor(PaintColor(), /*forOnce=*/true);
    // Set up before the waits, so the cover is lifted however the coroutine ends, also by an
    // exception. The inner check allows for a view that has gone in the meantime.
    const ScopeExit reveal([loading] {
        if (loading) {
            loading->Hide();
        }
    });
    // Home opens after the cover is fully shown, so the change of screen happens out of sight.
    co_await loading->ShowAsync(LoadingViewType::MaskedTransition).WithCancellation(LifetimeToken());
    co_await home->OpenAsync(HomeOpeningOrigin::LevelEnd).WithCancellation(LifetimeToken());
}

Color WorldScreenView::ColorOf(const WorldV3CountryModel& country) const {
    // The order decides: owned beats being filled, and being filled beats the gold of a choice.
    if (_simulation->Owns(country)) {
        return PaintColor();
    }
    if (&country == &*_world->CurrentPlayerFillingCountry()) {
        // Bare land moved 35% of the way to the paint colour, to stand apart from both empty and
        // owned land.
        return Lerp(Kit::Tones::Land.face, PaintColor(), FillingTint);
    }
    return _isChoosing && &country == &*_selected ? Kit::Theme::Gold : Kit::Tones::Land.face;
}

// Follows the order of ColorOf, so text and colour agree; a country neither owned nor being filled
// shows its continent.
std::string WorldScreenView::StatusOf(const WorldV3CountryModel& country) const {
    if (_simulation->Owns(country)) {
        return Localization::Translate("World/Owned");
    }
    if (&country == &*_world->CurrentPlayerFillingCountry()) {
        return Localization::Translate("World/Painted",
                                       {{"PERCENT", std::to_string(_world->CurrentPlayerFillingProgressInt())}});
    }
    return ContinentName(country.continent);
}

} // namespace Corvel
