/*
 * Opens and closes the home screen and keeps its picture in step with the model it was given. An
 * opening draws the country, stadium or plain circle with the character, connects to the skin,
 * layout and ad services, then brings in the header, navigation bar and side buttons; a close
 * breaks those connections and hides the character. A skin selection travels through the model:
 * the service's event writes it there, and the model's SkinChange repaints the view. Initialize
 * has to supply the model before OnOpen runs, because the drawing methods use it unchecked.
 */
#include "meta/home/HomeScreenView.h"

#include "appservices/haptics/HapticGroups.h"
#include "characters/CharactersManager.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "characters/shop/ShopNotificationManager.h"
#include "core/debugger/VandorDebugger.h"
#include "core/screen/SafeArea.h"
#include "core/screen/ScreenLayoutService.h"
#include "core/services/ServiceController.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ui/ChaptersPlayButtonView.h"
#include "meta/home/HomeController.h"
#include "meta/home/HomeModel.h"
#include "meta/home/events/EventButtonsGroupController.h"
#include "meta/home/widgets/CountryProgressBarView.h"
#include "meta/home/widgets/MainMenuMetaButtons.h"
#include "meta/home/widgets/StartRVController.h"
#include "meta/levelend/country/CountryProgressIndicatorView.h"
#include "meta/levelend/country/CountryView.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "meta/levelend/country/StadiumView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/FtueMissionPanelController.h"
#include "meta/missions/XPRoadMainMenuButton.h"
#include "meta/world/WorldLeagueController.h"
#include "meta/world/WorldV3CountryModel.h"
#include "meta/world/league/WorldLeagueLeaderboardScreenView.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "skins/outfits/CharacterOutfitsController.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIViewId.h"
#include "ui/navbar/NavBarController.h"
#include "ui/progress/LevelProgressController.h"

#include <algorithm>
#include <utility>

namespace Corvel {

namespace {

// While the surroundings are hidden, SetSurroundingsShown applies this and the next offset; zero
// is the resting place for both.
constexpr float HiddenNavBarOffset = -300.f;
constexpr float HiddenButtonsOffset = 200.f;
constexpr float ChaptersCountryY = -110.f;
constexpr float ProgressBarSeconds = 0.5f;
constexpr float WideRankButton = 600.f;
constexpr float NarrowRankButton = 250.f;

// The progress bar rises over a character that is taller than usual.
constexpr float UsualModelHeight = 2.f;
// A model of the usual height, 2, scales to this value, so the bar rises only for what exceeds
// 0.75.
constexpr float UsualSkinHeight = 0.75f;
// This comes to 350 units of rise per unit of scaled height: 0.4 of extra height lifts the bar by
// 140.
constexpr float BarRisePerHeight = 140.f / 0.4f;
constexpr float ClassicBarY = 405.f;
constexpr float ChaptersBarY = 300.f;
// The cap leaves room for a rise of 100, which a model about 2.76 high reaches: 2.76 / 2 * 0.75 is
// 1.035, and the excess of 0.285 times 350 is roughly 100.
constexpr float HighestChaptersBarY = 400.f;

// Both services are optional here. When either is absent, the highlight is left as it was.
void RefreshShopHighlight() {
    const auto shop = ServiceController::TryGet<ShopNotificationManager>();
    const auto outfits = ServiceController::TryGet<CharacterOutfitsController>();
    if (shop && outfits) {
        shop->SetOutfitDealHighlight(outfits->ShouldShowOutfitNotification());
    }
}

} // namespace

// The flag is read anew on each call. The layout chooses the progress bar's anchor by it and
// RefreshProgressBarPosition computes a position for that anchor, so the two must get the same
// answer.
bool HomeScreenView::Reskinned() {
    return FeatureManager::Configuration().ReskinnedHomeView.IsEnabled();
}

// These subscriptions are made once, when the view wakes, and StopListening does not drop them.
// Handlers here must therefore cope with a view that is not open, unlike those that Listen
// connects.
void HomeScreenView::OnWake() {
    _characterClickButton->Click.Subscribe(this, &HomeScreenView::OnCharacterClicked);
    _crownClickButton->Click.Subscribe(this, &HomeScreenView::OnLeaderboardClicked);
    _rankClickButton->Click.Subscribe(this, &HomeScreenView::OnLeaderboardClicked);
    _startRVController->UseStartBigger.Subscribe(this, [this] { Data().StartBiggerUsed(); });
    if (const auto league = ServiceController::TryGet<WorldLeagueController>()) {
        league->OnLeaderboardsUpdated.Subscribe(this, &HomeScreenView::OnWorldRankUpdated);
    }
    if (const auto chapters = ServiceController::TryGet<ChaptersController>();
        chapters && ChaptersController::Enabled()) {
        chapters->ChapterSceneToggled.Subscribe(this, &HomeScreenView::OnChapterSceneToggled);
    }
}

void HomeScreenView::Initialize(const HomeScreenData& data) {
    // The view can be initialized again for a later opening. Without this step the previous model
    // would go on repainting the view, and the same model passed twice would be subscribed twice.
    if (_homeModel) {
        _homeModel->SkinChange.UnsubscribeAll(this);
    }
    _homeModel = data.Model;
    _homeModel->SkinChange.Subscribe(this, &HomeScreenView::OnSkinChanged);
}

void HomeScreenView::OnOpen() {
    // Set before anything else, so that code called during the opening already sees the screen as
    // active.
    _isActive = true;
    _eventButtonsGroupController->BindFeatures();
    ShowCountry();
    // The offer is put into its disabled state before Listen connects the ad callback. In the
    // other order, an offer enabled through that callback could be switched off again here.
    _startRVController->Disable(/*instantly=*/true);
    Listen();

    ServiceController::Get<LevelProgressController>()->Hide(/*instantly=*/false);
    // The comparison relies on the order of the enum: origins declared before Navbar get the
    // slide-in, while Navbar and those after it only have the header shown. Inserting or moving an
    // enum value can change which openings animate.
    if (Data().Origin < HomeOpeningOrigin::Navbar) {
        // Snapping to the hidden offsets gives the animated call a place to start from. Without
        // it, surroundings already at offset zero would have no distance to travel.
        SetSurroundingsShown(false, /*animated=*/false);
        SetSurroundingsShown(true, /*animated=*/true);
    } else {
        _header->Show();
    }
    _safeArea->ApplyBanner();
    _navBar->SetGlowColor(Colors::Clear, /*instant=*/false);
    RefreshShopHighlight();

    InitMainMenuButtons();
    OpenChapters();
    // This follows OpenChapters because the panel takes its anchor from the chapters play button
    // if there is one by then.
    LoadFtuePanel();
    if (const auto debugger = ServiceController::TryGet<VandorDebugger>()) {
        debugger->Refresh("General");
    }
}

// Jumps to the end state of the opening. The last call also snaps the offsets to zero, so a slide
// begun in OnOpen does not leave the bar or buttons part of the way.
void HomeScreenView::OnCompleteOpenVisuals() {
    _header->CompleteShowVisuals();
    _navBar->CompleteShowVisuals();
    SetSurroundingsShown(true, /*animated=*/false);
}

void HomeScreenView::OnClose() {
    _isActive = false;
    StopListening();
    _eventButtonsGroupController->UnbindFeatures();
    // ShowCountry activates this node again at the next opening.
    _countryView->SkinDisplay()->Owner().SetActive(false);
    CloseChapters();
}

void HomeScreenView::Listen() {
    // Dropping the old subscriptions first keeps a second opening without a close between from
    // registering each handler twice.
    StopListening();
    // The handler only stores the skin in the model. The repaint belongs to OnSkinChanged, which
    // Initialize connected to the model's SkinChange.
    ServiceController::Get<SkinController>()->OnSkinSelected.Subscribe(
        this, [this](const Handle<SkinModel>& skin) { _homeModel->SetSkinModel(skin); });
    ServiceController::Get<ScreenLayoutService>()->LayoutChanged.Subscribe(
        this, &HomeScreenView::AdjustWorldLeagueButtonWidth);
    if (_ads.TryGet()) {
        _ads->SubscribeOnRvLoadingComplete(this, [this](bool isLoaded) { OnRvLoaded(isLoaded); });
    }
}

// Listen requires the skin and layout services, but here an absent one is skipped, so this can run
// before the first Listen and after a service has gone.
void HomeScreenView::StopListening() {
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        skins->OnSkinSelected.UnsubscribeAll(this);
    }
    if (const auto layout = ServiceController::TryGet<ScreenLayoutService>()) {
        layout->LayoutChanged.UnsubscribeAll(this);
    }
    if (_ads.TryGet()) {
        _ads->UnsubscribeOnRvLoadingComplete(this);
    }
}

// The flag is inverted for the header, which takes "instantly" where the other calls take
// "animated".
void HomeScreenView::SetSurroundingsShown(bool isShown, bool animated) const {
    if (isShown) {
        _header->Show(/*showPlus=*/true, /*instantly=*/!animated);
    } else {
        _header->Hide(/*instantly=*/!animated);
    }
    _navBar->SetVerticalOffset(isShown ? 0.f : HiddenNavBarOffset, animated);
    const float offset = isShown ? 0.f : HiddenButtonsOffset;
    // Both button sets are moved although InitMainMenuButtons leaves only one active, so the
    // offsets stay equal when the menu changes between openings.
    _regularMetaButtons->SetHorizontalOffset(offset, animated);
    _chaptersMetaButtons->SetHorizontalOffset(offset, animated);
    _eventButtonsGroupController->SetHorizontalOffset(offset, animated);
}

// Chooses between the classic and the chapters button set on each opening, so a changed menu mode
// takes effect the next time the screen opens.
void HomeScreenView::InitMainMenuButtons() {
    const bool isClassic = ChaptersController::ShouldShowOldMenu();
    MainMenuMetaButtons& buttons = isClassic ? *_regularMetaButtons : *_chaptersMetaButtons;
    _regularMetaButtons->Owner().SetActive(isClassic);
    _chaptersMetaButtons->Owner().SetActive(!isClassic);
    const bool showsAny = buttons.TryInitialize();
    if (!isClassic) {
        // The flag is only ever raised here: a true set earlier survives a set that shows nothing,
        // and the classic menu does not touch it.
        ServiceController::Get<HomeController>()->HasMetaButtons |= showsAny;
    }
    // Taken again on each opening, because the button belongs to whichever set was just activated.
    _xpButton = buttons.XpRoadButton();
    _eventButtonsGroupController->UpdateButtonsOffset();
    _areButtonsInitialized = true;
}

void HomeScreenView::LoadFtuePanel() {
    // An existing panel is kept, together with the anchor chosen when it was built; a chapters
    // play button that appears later does not move it.
    if (!_ftuePanel && FirstWeekController::Ongoing()) {
        _ftuePanel = FtueMissionPanelController::Build(_chaptersPlayButton ? _chaptersPlayButton->FtueAnchor()
                                                                           : *_ftuePanelAnchor);
    }
}

void HomeScreenView::OnPlayButtonClicked() const {
    // A press that arrives while the view has no data is ignored, as there is no callback to run.
    if (HasData()) {
        Data().PlayClicked();
    }
}

void HomeScreenView::ShowCountry() {
    const Handle<SkinModel>& skin = _homeModel->GetSkinModel();
    // A chosen country takes precedence over the league. With no country an enrolled player sees
    // the stadium, and anyone else the circle; the rank and crown tap areas are active only in the
    // stadium case.
    const bool showsStadium = !_homeModel->CountryModel && WorldLeagueController::UserEnrolled();
    _rankClickButton->Owner().SetActive(showsStadium);
    _crownClickButton->Owner().SetActive(showsStadium);
    if (_homeModel->CountryModel) {
        _countryView->SetCountry(_homeModel->CountryModel, /*showFlag=*/false);
    } else if (showsStadium) {
        ShowStadium();
    } else {
        _countryView->SetCircle();
    }
    AdjustWorldLeagueButtonWidth();

    _countryView->SetLocalY(ChaptersController::ShouldShowOldMenu() ? 0.f : ChaptersCountryY);
    _countryView->SkinDisplay()->Owner().SetActive(true);
    // The exchange returns the old flag and sets it in one step: the first call reads false and
    // gets InitialReveal, and later calls read true and get CharacterSwitch.
    _countryView->SetSkin(skin, std::exchange(_hasOpened, true) ? SkinShowMode::CharacterSwitch
                                                                : SkinShowMode::InitialReveal);
    _countryView->SetProgress(_homeModel->Fill, /*instantly=*/true);
    _countryView->Show();
    _countryView->SetEnabled(true);

    RefreshProgressBarPosition();
    _countryProgressBarView->SetCountryData(_homeModel->CountryModel, _homeModel->Fill, skin->ZoneColor());
    // The bar takes half a second to appear but vanishes at once, since the instant flag is the
    // opposite of the enabled flag.
    _countryProgressBarView->SetEnabled(ShouldShowProgressBar(), /*instant=*/!ShouldShowProgressBar(),
                                        ProgressBarSeconds);
    // The bar above tells the percentage here.
    _countryView->ProgressIndicator()->SetIsEnabled(false);
    _countryView->ProgressIndicator()->SetVisible(false);
}

void HomeScreenView::ShowStadium() {
    // The task is not awaited, yet the stadium view is read a few lines down, so SetStadium has to
    // have created that view by the time it hands back its task.
    _countryView->SetStadium(/*showRank=*/true, StadiumView::StadiumState::Home).Forget();
    Node& crownArea = _crownClickButton->Owner();
    // Without keeping the world pose, the area takes its own local placement under the crown, so
    // the tap target sits on the crown and moves with it.
    crownArea.SetParent(_countryView->GetStadiumView()->CrownTransform(), /*keepWorldPose=*/false);
}

void HomeScreenView::OnWorldRankUpdated(int crownCount, int newRank) const {
    // Leaderboard updates can come while a country or the circle is displayed; with no stadium
    // view there is nothing to update.
    if (const auto& stadium = _countryView->GetStadiumView()) {
        stadium->SetCrownCount(crownCount);
        stadium->SetRank(newRank);
    }
}

bool HomeScreenView::ShouldShowProgressBar() const {
    // The model is tested first, so this may be asked before Initialize has run.
    return _homeModel && _homeModel->CountryModel && ChaptersController::CurrentMode() == ProgressionMode::World;
}

void HomeScreenView::RefreshProgressBarPosition() const {
    // Without the reskin the bar stays where the layout put it, since these positions are meant
    // for the other anchor.
    if (!Reskinned()) {
        return;
    }
    const float height = _homeModel->GetSkinModel()->ModelHeight() / UsualModelHeight * UsualSkinHeight;
    const float rise = std::max(height - UsualSkinHeight, 0.f) * BarRisePerHeight;
    const float y = ChaptersController::ShouldShowOldMenu() ? ClassicBarY + rise
                                                            : std::min(ChaptersBarY + rise, HighestChaptersBarY);
    RectTransform::Of(_countryProgressBarView->Owner()).SetAnchoredPosition({0.f, y});
}

void HomeScreenView::AdjustWorldLeagueButtonWidth() const {
    const float width = StartRVController::ShouldRepositionChapterOffer() ? NarrowRankButton : WideRankButton;
    // Only the horizontal size changes; the strip keeps the height it was built with.
    RectTransform::Of(_rankClickButton->Owner()).SetSize(HorizontalAxis, width);
}

void HomeScreenView::OnSkinChanged() const {
    const Handle<SkinModel>& skin = _homeModel->GetSkinModel();
    _countryView->SetSkin(skin, SkinShowMode::CharacterSwitch);
    _countryProgressBarView->SetColor(skin->ZoneColor());
    // The new character may be taller or shorter than the last, so the bar has to be placed again.
    RefreshProgressBarPosition();
}

void HomeScreenView::OnCharacterClicked() const {
    const auto characters = ServiceController::Get<CharactersManager>();
    // The character screen opens only for a player who can see powers or has an unlocked skin.
    // Otherwise the tap ends without a sound or vibration.
    const bool hasChoice =
        characters->CanShowPowers() || ServiceController::Get<SkinController>()->HasAnyUnlockedSkin();
    if (!hasChoice || !UiController->HasView(UIViewId::Of<CharacterInfosScreenView>())) {
        return;
    }
    // Closing the character screen reopens home with its own origin, which OnOpen uses to decide
    // how the surroundings appear.
    const auto backHome = [] { ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::CharacterInfos); };
    UiController
        ->OpenScreen<CharacterInfosScreenView>(
            OpenToken(), {.Character = characters->TryGetSelectedCharacter(), .OnClose = backHome})
        .Forget();
    UIFeedback::Play(HapticGroups::UiDefaultClick, "Tap");
}

// Serves both the crown and the rank strip. The conditions are tested again at the press, because
// the mode or enrolment may have changed since ShowCountry activated the areas.
void HomeScreenView::OnLeaderboardClicked() {
    const UIViewId leaderboard = UIViewId::Of<WorldLeagueLeaderboardScreenView>();
    if (ChaptersController::CurrentMode() == ProgressionMode::World && WorldLeagueController::UserEnrolled() &&
        UiController->HasView(leaderboard)) {
        UiController->OpenScreen({{}, leaderboard}, InitMainTokenSource()).Forget();
        UIFeedback::Play(HapticGroups::UiDefaultClick, "Tap");
    }
}

// Every condition has to hold for the offer to appear. When one fails the offer is left as it is,
// so this never hides an offer already on display.
void HomeScreenView::TryEnableRvView() const {
    if (_ads.TryGet() && _ads->IsRvAvailable() && FeatureManager::Configuration().EnableStartPowerups.IsEnabled() &&
        !FirstWeekController::IsChangeActive(FtueChange::HideHomeRvOffer) &&
        (!ChaptersController::Enabled() || ChaptersController::ShouldShowHomeRv())) {
        _startRVController->Enable(_homeModel->RvType);
    }
}

void HomeScreenView::OnRvLoaded(bool isLoaded) const {
    if (isLoaded) {
        // A loaded ad is not enough by itself: the call checks availability, the feature flags,
        // the first-week rule and the chapters rule again.
        TryEnableRvView();
    } else if (!FeatureManager::Configuration().RvUxImprovements.IsEnabled()) {
        _startRVController->Disable(/*instantly=*/false);
    }
}

} // namespace Corvel
