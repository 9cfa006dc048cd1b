#include "journeys/soak/MetaVisits.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "core/camera/MainCameraController.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Strings.h"
#include "engine/input/Key.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "features/FeatureManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/AppRateController.h"
#include "meta/home/config/AppRateConfig.h"
#include "meta/home/config/FakeInviteConfig.h"
#include "meta/home/invite/FakeInviteController.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/config/MissionsV2Config.h"
#include "meta/missions/daily/MissionsV2Records.h"
#include "meta/missions/daily/V2Mission.h"
#include "online/simulation/Frame.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/model/PlayerComponents.h"
#include "online/simulation/model/TeamComponents.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "online/views/teams/TeamReviveViews.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"

#include <algorithm>
#include <array>

namespace Corvel {

namespace {

/// A veteran has passed the first tier of each achievement and claimed it, and stands one short of the second; a game
/// more is the second of the play count's tiers.
constexpr int VeteranTier = 1;

int NextGoalOf(const RawAchievementModel& achievement) {
    return achievement.Req.empty() ? 0
                                   : achievement.Req[std::min<std::size_t>(VeteranTier, achievement.Req.size() - 1)];
}

/// The saved progress that the missions read as they open: they open at so many games, after the sitting began.
void SaveAchievementsOneShort() {
    RawAchievementsProgress progress;
    for (const RawAchievementModel& achievement :
         JsonSerializer::Deserialize<std::vector<RawAchievementModel>>(MissionsV2Manager::Config().Achievements)) {
        progress.Achievements.push_back(
            {.Id = achievement.Id, .Progress = NextGoalOf(achievement) - 1, .ClaimedTiers = VeteranTier});
    }
    VandorStorage::SetString(MissionsV2Manager::AchievementsProgressKey, JsonSerializer::Serialize(progress));
}

int GamesOfAVeteran() {
    for (const RawAchievementModel& achievement :
         JsonSerializer::Deserialize<std::vector<RawAchievementModel>>(MissionsV2Manager::Config().Achievements)) {
        if (achievement.Id == MissionsV2Manager::PlayGamesAchievementId) {
            return NextGoalOf(achievement) - 1;
        }
    }
    return 0;
}

} // namespace

/// The road's next step is a match's XP away.
void MetaVisits::StandShortOfTheNextStep() {
    const auto road = ServiceController::TryGet<XPRoadController>();
    if (!road) {
        return;
    }
    Task<std::optional<XPRoadStanding>> loading = road->LoadStanding({});
    if (!_game.Game().WaitUntil([&] { return loading.IsCompleted(); }, 5.f) || !road->Model()) {
        return;
    }
    constexpr int XpShort = 20;
    const int balance = XPRoadController::CurrentXpBalance();
    for (const XPRoadStepModel& step : road->Steps()) {
        if (step.TotalXpRequired > balance + XpShort) {
            CurrenciesController::AddCurrency(Currency::XP, step.TotalXpRequired - XpShort - balance,
                                              Placement::achievement_claimed);
            return;
        }
    }
}

/// Long play has asked for a rating once, and counts the completed countries towards the next ask: the next country
/// completed makes it due, and the next chest that the player opens asks.
void StandOneCountryShortOfTheNextRating() {
    const AppRateConfig& config = FeatureManager::Configuration().AppRate.Config();
    if (config.RepeatType != RateTriggerType::country_complete || config.Repeat < 1) {
        return;
    }
    VandorStorage::SetInt(AppRateController::PromptCountKey, 1);
    VandorStorage::SetBool(AppRateController::PendingPromptKey, false);
    AppRateController::SetTicks(config.InitialDelay + config.Repeat - 1);
}

void MetaVisits::MakeVeteran() {
    // A few heroes, with the cards of their next level.
    constexpr std::size_t Heroes = 3;
    const auto characters = ServiceController::Get<CharactersManager>();
    const CharacterList all = characters->GetAllCharacters();
    for (std::size_t hero = 0; hero < std::min(Heroes, all.size()); ++hero) {
        const std::string& id = all[hero]->Id();
        if (!all[hero]->IsUnlocked()) {
            characters->AddCharacterCardCount(all[hero], CharactersUtils::GetUpgradeCardsRequired(id));
            if (CharactersUtils::CanUpgradeOrEvolveCharacter(id, /*ignoreCurrencyRequirement=*/true)) {
                characters->UpgradeCharacter(id, /*spendCurrency=*/false);
            }
        }
        characters->AddCharacterCardCount(all[hero], CharactersUtils::GetUpgradeCardsRequired(id));
    }
    Sdk::AnalyticsStorageHelper::Increment(
        Sdk::AnalyticsCounter::Games, std::max(0, GamesOfAVeteran() - Sdk::AnalyticsStorageHelper::GetGameCount()));
    SaveAchievementsOneShort();
    // The invitation to bring friends asks at home after so many games.
    if (const auto invite = ServiceController::TryGet<FakeInviteController>();
        invite && FakeInviteController::IsEnabled()) {
        invite->Model.SetGameCount(
            std::max(0, FeatureManager::Configuration().FakeInvite.Config().AutoShowAfterGames - 1));
    }
    StandShortOfTheNextStep();
    StandOneCountryShortOfTheNextRating();
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    if (chapters && ChaptersController::Unlocked() && !chapters->StadiumReached()) {
        // The drops past the road's end are the veteran's first score on the stadium's board; the prizes of the
        // levels on the way were claimed as they came.
        CurrenciesController::AddCurrency(Currency::PNT_CHPT_1, chapters->CurrenciesUntilStadium() + 7,
                                          Placement::chapter_level_end);
        for (int level = 0; level < chapters->LevelCount(); ++level) {
            chapters->MarkRewardClaimed(level);
        }
        chapters->CheckIfPendingReward();
    }
}

void MetaVisits::VisitSomewhere() {
    constexpr float Chance = 0.35f;
    if (_game.Dice().Value() >= Chance) {
        return;
    }
    switch (_game.Dice().Range(0, 8)) {
    case 0:
        VisitAHero();
        break;
    case 6:
        VisitTheProfile();
        break;
    case 1:
        VisitTheMissions();
        break;
    case 2:
        VisitTheRoadOfRanks();
        break;
    case 3:
        VisitTheSettings();
        break;
    case 4:
        VisitTheLeague();
        break;
    default:
        VisitTheSeason();
        break;
    }
}

bool MetaVisits::TapWhenThere(std::string_view ending, float seconds) {
    if (!_game.Game().WaitUntil([ending] { return CanvasQuery::FindButton(ending).has_value(); }, seconds)) {
        return false;
    }
    _game.Game().Tap(ending);
    _game.Game().Wait(1.f);
    return true;
}

bool MetaVisits::TapInside(std::string_view part, std::string_view ending) {
    for (const std::string& path : ButtonsWith(part)) {
        if (path.ends_with(ending)) {
            _game.Game().Tap(path);
            _game.Game().Wait(1.f);
            return true;
        }
    }
    return false;
}

std::vector<std::string> MetaVisits::ButtonsWith(std::string_view part) {
    std::vector<std::string> found;
    for (const CanvasSighting& button : CanvasQuery::Buttons()) {
        if (Strings::Contains(button.path, part)) {
            found.push_back(button.path);
        }
    }
    return found;
}

std::string MetaVisits::AnyOf(const std::vector<std::string>& paths) {
    return paths.empty() ? std::string() : paths[_game.Dice().Range(0, static_cast<int>(paths.size()))];
}

void MetaVisits::VisitAHero() {
    if (!TapWhenThere("Bar/Characters")) {
        return;
    }
    // An owned card shows its level where a locked one shows where it is found. The owned come first: where the list
    // shows none, he scrolls up to them.
    constexpr int Scrolls = 5;
    std::vector<std::string> owned;
    for (int scroll = 0; scroll <= Scrolls && owned.empty(); ++scroll) {
        if (scroll > 0) {
            const Vector2 size = Screen::Size();
            _game.Game().Drag({size.x / 2.f, size.y * 0.35f}, {size.x / 2.f, size.y * 0.8f}, 0.3f);
            _game.Game().Wait(0.5f);
        }
        for (const CanvasSighting& text : CanvasQuery::Texts()) {
            if (const std::size_t face = text.path.find("/Face/Unlocked/"); face != std::string::npos) {
                owned.push_back(text.path.substr(0, face + std::string_view("/Face").size()));
            }
        }
    }
    std::ranges::sort(owned);
    owned.erase(std::ranges::unique(owned).begin(), owned.end());
    // A card that offers its hero's next level draws the eye.
    std::vector<std::string> ready;
    for (const std::string& upgrade : ButtonsWith("/Face/Unlocked/Bottom/Upgrade")) {
        ready.push_back(upgrade.substr(0, upgrade.find("/Face/") + std::string_view("/Face").size()));
    }
    const std::string card = AnyOf(!ready.empty() && _game.Dice().Value() < 0.7f ? ready : owned);
    if (card.empty() || !TapWhenThere(card)) {
        return;
    }
    // A hero with the cards of its next level is raised to it.
    TapWhenThere("Buttons/Row/Upgrade", 0.5f);
    if (TapWhenThere("Outfits/Button/Open", 0.5f)) {
        const std::string outfit = AnyOf(ButtonsWith("/OutfitCard"));
        if (!outfit.empty()) {
            TapWhenThere(outfit);
        }
        TapWhenThere("OutfitsLayer/OutfitsVeil", 0.5f);
    }
    TapWhenThere("Flanks/Back", 0.5f);
}

void MetaVisits::FinishAMissionOfTheDay() {
    const auto missions = ServiceController::TryGet<MissionsV2Manager>();
    if (missions && missions->Missions()[0]) {
        missions->Missions()[0]->DebugForceComplete();
    }
}

void MetaVisits::VisitTheMissions() {
    if (!TapWhenThere("Bar/Missions")) {
        return;
    }
    // The day's missions that are done, then the lifetime's tiers.
    ClaimWhatIsDone();
    TapWhenThere("LifetimeTab", 0.5f);
    ClaimWhatIsDone();
    TapWhenThere("DailyTab", 0.5f);
}

void MetaVisits::ClaimWhatIsDone() {
    for (int claims = 0; claims < 3; ++claims) {
        const std::string claim = AnyOf(ButtonsWith("Claim"));
        if (claim.empty()) {
            break;
        }
        _game.Game().Tap(claim);
        // The reward flies to where it counts, and the rows settle, before the next is claimed.
        _game.Game().Wait(3.5f);
    }
}

void MetaVisits::VisitTheRoadOfRanks() {
    if (!TapWhenThere("XpRoad/Face/Card")) {
        return;
    }
    _game.Game().Wait(3.f);
    if (TapWhenThere("RankUp/Screen/NoThanks/Decline", 6.f)) {
        // The badge flies into its step of the road.
        _game.Game().Wait(3.f);
    }
    TapWhenThere("XPRoad/Content/Page/Back", 1.f);
}

void MetaVisits::VisitTheSeason() {
    if (!TapWhenThere("Track/SeasonSwitch", 0.5f)) {
        return;
    }
    if (TapWhenThere("ChaptersIntro/Content/Page/Info", 1.f)) {
        _game.Game().Wait(3.f);
        TapWhenThere("ChaptersExplanation/Content/Panel/Close");
        TapWhenThere("ChaptersIntro/Content/Go");
    }
    TapWhenThere("LeaderboardExplanation/Content/Panel/Close", 1.f);
    if (TapWhenThere("Bar/Chapters")) {
        if (TapWhenThere("Overlay/Buttons/Explanation", 0.5f)) {
            _game.Game().Wait(3.f);
            TapWhenThere("Content/Panel/Close");
        }
        const std::string prize = AnyOf(ButtonsWith("/RewardBubble"));
        if (!prize.empty()) {
            TapWhenThere(prize);
        }
        TapWhenThere("Bar/Home");
    }
    // At the stadium the season's panel at home opens the board.
    if (TapWhenThere("ChaptersLevelPanel/Body/Card", 0.5f) && TapWhenThere("ChapterLeaderboard/Content/Page/Infos")) {
        _game.Game().Wait(3.f);
        TapWhenThere("Content/Panel/Close");
        TapWhenThere("Tabs/World");
        TapWhenThere("ChapterLeaderboard/Content/Page/Back");
    }
    TapWhenThere("Track/WorldSwitch", 1.f);
}

void MetaVisits::VisitTheLeague() {
    // The crown at home opens the board once the world is painted, and the season is left for it.
    TapWhenThere("Track/WorldSwitch", 0.5f);
    if (!TapWhenThere("Crown", 0.5f)) {
        return;
    }
    _game.Game().Wait(2.f);
    TapWhenThere("Tabs/Country");
    TapWhenThere("Tabs/Friends");
    TapWhenThere("Back");
}

void MetaVisits::VisitTheSettings() {
    constexpr std::array Codes = {"SUMMER", "corvel", "GIFT-2027", "  "};
    // What a player types where a friend's server is asked for, before he has its link; then the link, of a server
    // that has closed since. None of them leaves the game.
    constexpr std::array Servers = {"my friend's server", "corvel://", "192.168.1.", " "};
    constexpr std::string_view ClosedServersLink = "com.quorvin.corvel://server?address=127.0.0.1:9&key=friends-key";
    if (!TapWhenThere("Strip/Row/Settings")) {
        return;
    }
    const auto any = [this](const auto& texts) {
        return texts[static_cast<std::size_t>(_game.Dice().Range(0, static_cast<int>(texts.size())))];
    };
    if (_game.Dice().Value() < 0.5f) {
        if (TapWhenThere("Row/Codes", 0.5f) && TapWhenThere("CodePanel/Panel/Code")) {
            _game.Game().Type(any(Codes));
            TapWhenThere("CodePanel/Panel/Redeem");
            TapWhenThere("CodePanel/Panel/Close");
        }
    } else if (TapWhenThere("Row/Server", 0.5f) && TapInside("ServerPanel/", "/Address")) {
        _game.Game().Type(any(Servers));
        TapInside("ServerPanel/", "/Connect");
        if (TapInside("ServerPanel/", "/Address")) {
            _game.Game().Press(Key::End);
            for (std::size_t letter = 0; letter < 32; ++letter) {
                _game.Game().Press(Key::Backspace);
            }
            _game.Game().Type(ClosedServersLink);
            TapInside("ServerPanel/", "/Connect");
            // The game asks the server on a thread of its own, and says under the field that it does not answer.
            _game.Game().Wait(2.f);
        }
        TapInside("ServerPanel/", "/Close");
    }
    TapWhenThere("Settings/Content/Panel/Close", 0.5f);
}

void MetaVisits::VisitTheProfile() {
    constexpr std::array Names = {"Odile", "  Marek ", "WWWWWWWWWWWWWWWW", "\u0646\u0648\u0631"};
    if (!TapWhenThere("Strip/Row/Profile")) {
        return;
    }
    if (!TapInside("/Identity/", "/Name")) {
        TapWhenThere("Profile/Content/Panel/Close", 0.5f);
        return;
    }
    // A new name is taken as the field loses the keyboard.
    _game.Game().Press(Key::End);
    for (int letter = 0; letter < 16; ++letter) {
        _game.Game().Press(Key::Backspace);
    }
    _game.Game().Type(Names[static_cast<std::size_t>(_game.Dice().Range(0, static_cast<int>(Names.size())))]);
    _game.Game().Press(Key::Enter);
    _game.Game().Wait(1.f);
    TapWhenThere("Profile/Content/Panel/Close", 0.5f);
}

namespace {

/// The heading on the screen from the local player, while he plays, to the grave of one of his team's fallen in a
/// party's team battle, or none.
std::optional<float> WayToAGrave() {
    using namespace Simulation;
    const auto runner = ServiceController::TryGet<Online::LockstepMatchRunner>();
    const Frame* frame = runner ? runner->VerifiedFrame() : nullptr;
    const auto cameras = ServiceController::TryGet<MainCameraController>();
    const Handle<Camera> camera = cameras ? cameras->GetCamera() : Handle<Camera>();
    if (!frame || !camera || !Scenes::FindFirst<Online::TeamReviveArrowView>()) {
        return std::nullopt;
    }
    Entity me;
    for (const Entity player : frame->Filter<PlayerTeam>()) {
        me = EntityHelpers::IsLocalPlayer(*frame, player) ? player : me;
    }
    if (!me || !frame->Has<ActiveState>(me)) {
        return std::nullopt;
    }
    const int team = frame->Get<PlayerTeam>(me).TeamId;
    const auto onScreen = [&](FixedVector2 point) {
        const Vector3 screen = camera->WorldToScreenPoint(ToVector3(Online::ViewUtils::ToView(point), 0.f));
        return Vector2{screen.x, screen.y};
    };
    for (const Entity grave : frame->Filter<TeamReviveCollectible, Transform2D>()) {
        if (frame->Get<TeamReviveCollectible>(grave).TeamId == team) {
            const Vector2 way =
                onScreen(EntityHelpers::PositionOf(*frame, grave)) - onScreen(EntityHelpers::PositionOf(*frame, me));
            return std::atan2(way.y, way.x) * Math::Rad2Deg;
        }
    }
    return std::nullopt;
}

} // namespace

void MetaVisits::PlayTakingRevives(float seconds) {
    constexpr float Stretch = 3.f;
    constexpr float LongestVideo = 40.f;
    for (float left = seconds; left > 0.f && SoakedGame::IsInAnyMatch(); left -= Stretch) {
        // Where a teammate lies in his grave, he mostly runs to it, as the arrow round the middle of the screen shows.
        if (const std::optional<float> way = WayToAGrave(); way && _game.Dice().Value() < 0.8f) {
            _game.Game().Steer(*way);
            _game.Game().Wait(Stretch);
            continue;
        }
        _game.PlayAnyMatch(Stretch);
        const std::vector<std::string> offered = ButtonsWith("Revive/");
        const auto video =
            std::ranges::find_if(offered, [](const std::string& path) { return path.ends_with("/Video"); });
        if (video != offered.end()) {
            _game.Game().Tap(*video);
            _game.Game().WaitUntil([] { return !CanvasQuery::FindButton("CloseAd").has_value(); }, LongestVideo);
        }
    }
}

} // namespace Corvel
