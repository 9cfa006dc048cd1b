/*
 * Keeps the saved rank and step of the XP road in line with the XP balance, and holds the list of
 * steps that are reached but not yet claimed. Nothing is recomputed until LoadModel has succeeded.
 * From then on an XP change goes through OnCurrencyChanged into UpdateState, which corrects the
 * position, rebuilds the pending list and then raises StateUpdated; CompleteStep takes a claimed
 * step off that list. Two cached states in storage remember what the home button and the road's
 * screen last showed, and they are brought up to date after the button is refreshed or the
 * screen's opening sequence ends.
 */
#include "meta/missions/XPRoadController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "economy/CurrenciesController.h"
#include "economy/header/HeaderView.h"
#include "engine/art/Art.h"
#include "engine/assets/Assets.h"
#include "engine/async/Waits.h"
#include "features/FeatureManager.h"
#include "meta/home/HomeController.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/authority/HomeScreenAuthorityController.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/XPRoadMainMenuButton.h"
#include "meta/missions/config/XPRoadConfig.h"
#include "meta/missions/xproad/XPRoadScreenView.h"
#include "meta/world/WorldDataModel.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/framework/UIController.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float HeaderSeconds = 0.2f;
constexpr const char* DebugTitle = "XP Road";

float Divide(float numerator, float denominator) {
    return numerator / denominator;
}

/// How far into a span of XP a balance has come. A span of no XP, as past the last step of a road whose next step
/// would ask for none, is covered as soon as it is reached.
float Share(float reached, float span) {
    // Keeps a span of 0 away from the division. When the last step's own total is also the road's
    // maximum, a balance at that total gives 1 here instead of 0 / 0.
    if (span <= 0.f) {
        return reached >= 0.f ? 1.f : 0.f;
    }
    // Not clamped: 150 of a span of 100 gives 1.5, and a balance short of the start gives a
    // negative share.
    return reached / span;
}

} // namespace

// The cached states

std::string XPRoadCachedState::RankId() const {
    // The suffix keeps the two cached states apart in storage: the home one reads
    // "Corvel.XPRoad.CachedRank_OnHomeVisited". With nothing saved yet, the first rank is
    // returned.
    return VandorStorage::GetString(Key("Corvel.XPRoad.CachedRank_"), XPRoadController::DefaultRankId);
}
// Const although it writes, because the value goes to storage and the object itself holds nothing
// but its suffix. The other setters work the same way.
void XPRoadCachedState::SetRankId(std::string_view rankId) const {
    VandorStorage::SetString(Key("Corvel.XPRoad.CachedRank_"), rankId);
}
// The key's spelling is what saves and the cloud record already hold.
int XPRoadCachedState::StepIndex() const {
    return VandorStorage::GetInt(Key("Corvel.XPRoad.CachecdStep_"), XPRoadController::DefaultStepIndex);
}
void XPRoadCachedState::SetStepIndex(int index) const {
    VandorStorage::SetInt(Key("Corvel.XPRoad.CachecdStep_"), index);
}
int XPRoadCachedState::XpBalance() const {
    return VandorStorage::GetInt(Key("Corvel.XPRoad.CachedXp_"), 0);
}
void XPRoadCachedState::SetXpBalance(int xp) const {
    VandorStorage::SetInt(Key("Corvel.XPRoad.CachedXp_"), xp);
}
float XPRoadCachedState::StepProgress() const {
    return VandorStorage::GetFloat(Key("Corvel.XPRoad.CachedStepProgress_"), 0.f);
}
void XPRoadCachedState::SetStepProgress(float progress) const {
    VandorStorage::SetFloat(Key("Corvel.XPRoad.CachedStepProgress_"), progress);
}
float XPRoadCachedState::TotalProgress() const {
    return VandorStorage::GetFloat(Key("Corvel.XPRoad.CachedTotalProgress_"), 0.f);
}
void XPRoadCachedState::SetTotalProgress(float progress) const {
    VandorStorage::SetFloat(Key("Corvel.XPRoad.CachedTotalProgress_"), progress);
}

// Rank, step and balance are read from storage and the currencies, but both progress values come
// out as 0 while the road is not loaded, so a call before LoadModel would save zeros for them.
void XPRoadCachedState::Update() const {
    const auto road = ServiceController::Get<XPRoadController>();
    SetRankId(road->CurrentRankId());
    SetStepIndex(road->CurrentStepIndex());
    SetXpBalance(XPRoadController::CurrentXpBalance());
    SetStepProgress(road->CurrentStepProgress());
    SetTotalProgress(road->TotalProgress());
}

// The controller's model must be loaded, as it is dereferenced unchecked. The cached balance and
// the progress values are left as they were.
void XPRoadCachedState::Validate(const XPRoadController& controller) const {
    const XPRoadModel& model = *controller.Model();
    if (!model.GetRankModel(RankId())) {
        SetRankId(controller.CurrentRankId());
    }
    // An empty road gives -1, so whatever step index is cached counts as out of range and is
    // replaced.
    const int last = model.Steps.empty() ? -1 : model.Steps.back().Index;
    if (StepIndex() < 0 || StepIndex() > last) {
        SetStepIndex(controller.CurrentStepIndex());
    }
}

// The service

void XPRoadController::OnServiceInitialize() {
    if (!Config().GetIsEnabledValue()) {
        return;
    }
    // Comes before the subscriptions because the handlers lead to code that dereferences both
    // states.
    CreateCachedStates();
    CurrenciesController::OnCurrencyChanged.Subscribe(
        this, [this](Currency type, std::int64_t total, std::int64_t delta, const CurrencyHudOptions& options) {
            OnCurrencyChanged(type, total, delta, options);
        });
    if (const auto authority = ServiceController::TryGet<HomeScreenAuthorityController>()) {
        authority->AuthorityCheckCompleted.Subscribe(this, &XPRoadController::OnHomeAuthorityCheckCompleted);
    }
    // Tells OnDispose that there is something to unsubscribe; it stays false when the config has
    // the road switched off.
    _isSubscribed = true;
    VandorDebugger::TryAdd(this, DebugTitle, 0);
}

void XPRoadController::OnDispose() {
    if (_isSubscribed) {
        CurrenciesController::OnCurrencyChanged.UnsubscribeAll(this);
        if (const auto authority = ServiceController::TryGet<HomeScreenAuthorityController>()) {
            authority->AuthorityCheckCompleted.UnsubscribeAll(this);
        }
    }
    _modelHandle.Release();
}

// Fills in just what is absent, so it can be called repeatedly. LoadModel calls it as well, since
// OnServiceInitialize returns before this point when the road is disabled.
void XPRoadController::CreateCachedStates() {
    if (!_cachedStateOnHomeVisited) {
        _cachedStateOnHomeVisited.emplace(OnHomeVisitedPostfix);
    }
    if (!_cachedStateOnXPRoadVisited) {
        _cachedStateOnXPRoadVisited.emplace(OnXPRoadVisitedPostfix);
    }
}

std::string XPRoadController::CurrentRankId() const {
    return VandorStorage::GetString(CurrentRankKey, DefaultRankId);
}

int XPRoadController::CurrentStepIndex() const {
    return VandorStorage::GetInt(CurrentStepKey, DefaultStepIndex);
}

// Stored as a number: 1 means complete, and a missing key or another value means not complete.
bool XPRoadController::IsFTUEComplete() const {
    return VandorStorage::GetInt(FTUECompleteKey, 0) == 1;
}

void XPRoadController::SetIsFTUEComplete(bool isComplete) const {
    VandorStorage::SetInt(FTUECompleteKey, isComplete ? 1 : 0);
}

// Text that does not parse is logged and then treated like a missing date, so callers get a usable
// DateTime either way.
DateTime XPRoadController::LastRankUpDateTime() const {
    const std::string text = VandorStorage::GetString(LastRankUpDateTimeKey, DateTime::MinValue().ToString());
    if (const auto time = DateTime::TryParse(text)) {
        return *time;
    }
    VandorLogger::LogException(std::runtime_error("The last rank-up time does not parse: " + text));
    return DateTime::MinValue();
}

void XPRoadController::SetLastRankUpDateTime(DateTime time) const {
    VandorStorage::SetString(LastRankUpDateTimeKey, time.ToString());
}

const XPRoadConfig& XPRoadController::Config() {
    return FeatureManager::Configuration().XPRoad.Config();
}

bool XPRoadController::IsEnabled() const {
    if (!FeatureManager::Exists() || !FeatureManager::Configuration().XPRoad.IsEnabled()) {
        return false;
    }
    // Progress in the world opens the road, but so does a balance above zero, so a player who
    // already has XP keeps the road even with too few conquered countries.
    return WorldDataModel::Instance().TotalCountriesConqueredCount() >= Config().LevelsCompletedFTA ||
           CurrentXpBalance() > 0;
}

bool XPRoadController::CanShowMainButton() const {
    return IsEnabled() && CurrentXpBalance() > 0;
}

int XPRoadController::CurrentXpBalance() {
    return static_cast<int>(CurrenciesController::GetCurrency(Currency::XP));
}

// Null until the model is loaded, and also when the road does not know the saved rank. CurrentStep
// follows the same rule.
const XPRoadRankModel* XPRoadController::CurrentRank() const {
    return _model ? _model->GetRankModel(CurrentRankId()) : nullptr;
}

const XPRoadStepModel* XPRoadController::CurrentStep() const {
    return _model ? _model->GetStepModel(CurrentStepIndex()) : nullptr;
}

// Loading

Task<bool> XPRoadController::LoadModel(CancellationToken token) {
    if (_model) {
        co_return true;
    }
    if (!Assets::Contains(XPRoadModel::AssetKey)) {
        VandorLogger::LogError("XPRoad model reference is not configured.");
        co_return false;
    }
    // The handle is a member so that a second caller arriving during the load waits on the same
    // one instead of starting another.
    if (!_modelHandle.IsValid()) {
        _modelHandle = Assets::LoadAsync<XPRoadModel>(XPRoadModel::AssetKey);
    }
    // This call waits on and inspects its own copy, whatever another caller does to the member in
    // the meantime.
    const AssetHandle<XPRoadModel> handle = _modelHandle;
    co_await handle.WaitAsync(token);
    // Checked again after the wait: of several callers sharing the load, the first to resume sets
    // the model up, and the others must not initialise it a second time.
    if (_model) {
        co_return true;
    }
    if (!handle.IsValid() || handle.Status() != AssetStatus::Succeeded || !handle.Result()) {
        // Dropping the failed handle lets the next call start a fresh load; if it stayed valid,
        // later calls would keep waiting on the failed one.
        _modelHandle.Release();
        co_return false;
    }
    _model = handle.Result();
    // The order below matters. The steps have to be set up before the balance can be compared with
    // them, and the current rank and step have to be right before the cached states are validated,
    // because Validate copies them. Listeners are told last, when all of it agrees.
    _model->Initialize(Config());
    ValidateCurrentRank();
    CheckStepsCompletion();
    CreateCachedStates();
    _cachedStateOnHomeVisited->Validate(*this);
    _cachedStateOnXPRoadVisited->Validate(*this);
    StateUpdated.Raise(false);
    RefreshDebugSection();
    co_return true;
}

Task<std::optional<XPRoadStanding>> XPRoadController::LoadStanding(CancellationToken token) {
    if (!co_await LoadModel(std::move(token))) {
        co_return std::nullopt;
    }
    // The saved step can be unknown to the road, in which case the first one stands in. An empty
    // road leaves the step null and so ends in nullopt below.
    const XPRoadStepModel* step = CurrentStep();
    if (!step && !_model->Steps.empty()) {
        step = &_model->Steps.front();
    }
    const XPRoadRankModel* rank = step ? _model->GetRankModel(step->RankId) : nullptr;
    if (!rank) {
        co_return std::nullopt;
    }
    co_return XPRoadStanding{.RankIcon = Art::Get(rank->Icon),
                             .StepName = XPRoadHelper::GetStepName(step->Index, true)};
}

// The state

void XPRoadController::ValidateCurrentRank() const {
    std::string rankId = DefaultRankId;
    int stepIndex = DefaultStepIndex;
    const int balance = CurrentXpBalance();
    for (const XPRoadStepModel& step : _model->Steps) {
        // Stopping at the first step out of reach relies on the totals never falling along the
        // road.
        if (balance < step.TotalXpRequired) {
            break;
        }
        stepIndex = step.Index;
        // A step without a rank id belongs to the rank reached before it.
        if (!step.RankId.empty()) {
            rankId = step.RankId;
        }
    }
    // Storage is written just when the value differs, so repeated updates cost no writes.
    if (rankId != CurrentRankId()) {
        VandorStorage::SetString(CurrentRankKey, rankId);
    }
    if (stepIndex != CurrentStepIndex()) {
        VandorStorage::SetInt(CurrentStepKey, stepIndex);
    }
}

void XPRoadController::CheckStepsCompletion() {
    _completedSteps.clear();
    const int balance = CurrentXpBalance();
    // No early exit here: the steps beyond the balance must be visited too, so that old
    // completions on them can be taken back.
    for (const XPRoadStepModel& step : _model->Steps) {
        const bool isReached = balance >= step.TotalXpRequired;
        if (!isReached && step.IsCompleted()) {
            // A balance that fell, by a reset or a merge of saves, takes its completions back.
            step.SetIsCompleted(false);
        } else if (isReached && !step.IsCompleted()) {
            // The list holds copies, in road order, which CompleteStep later matches by index.
            _completedSteps.push_back(step);
        }
    }
}

// Position and pending list are both recomputed before the event is raised, so a listener that
// reads them sees values that fit the new balance.
void XPRoadController::UpdateState(bool onXpBalanceChanged) {
    if (!_model) {
        return;
    }
    ValidateCurrentRank();
    CheckStepsCompletion();
    StateUpdated.Raise(onXpBalanceChanged);
    RefreshDebugSection();
}

void XPRoadController::CompleteStep(const XPRoadStepModel& step) {
    const auto pending = std::ranges::find(_completedSteps, step.Index, &XPRoadStepModel::Index);
    // A step that is not pending or is already claimed is ignored, so claiming the same step twice
    // is tracked once.
    if (pending == _completedSteps.end() || step.IsCompleted()) {
        return;
    }
    _completedSteps.erase(pending);
    step.SetIsCompleted(true);
    // Sent before the new time is saved below, so the event carries the time of the previous
    // rank-up.
    TrackingHelper::TrackXPRankReached(step.RankId, XPRoadHelper::GetStepName(step.Index, false), step.TotalXpRequired,
                                       LastRankUpDateTime().ToString());
    UpdateState(false);
    if (const auto time = ServiceController::TryGet<ITimeController>()) {
        SetLastRankUpDateTime(time->LocalNow());
    }
}

void XPRoadController::OnCurrencyChanged(Currency type, std::int64_t /*total*/, std::int64_t /*delta*/,
                                         const CurrencyHudOptions& /*options*/) {
    if (type != Currency::XP) {
        return;
    }
    if (_model) {
        UpdateState(true);
    }
    const auto ui = ServiceController::TryGet<UIController>();
    // The button is refreshed when home is the current screen and no popup is open over it.
    if (ui && ui->TryGetCurrentScreen<HomeScreenView>() && (!ui->CurrentPopup() || !ui->CurrentPopup()->IsOpen())) {
        OnHomeAuthorityCheckCompleted(true);
    }
}

// Progress

float XPRoadController::GetCurrentStepProgress(const XPRoadStepModel* step, int playerXp) const {
    if (!_model) {
        return 0.f;
    }
    const std::vector<XPRoadStepModel>& steps = _model->Steps;
    // Uses step indices as positions in the vector, so the index of each step has to match its
    // place. A negative start is raised to 0 before it becomes unsigned.
    const auto nextRankStep = [&steps](int from) -> const XPRoadStepModel* {
        for (auto i = static_cast<std::size_t>(std::max(from, 0)); i < steps.size(); ++i) {
            if (steps[i].IsRankStep()) {
                return &steps[i];
            }
        }
        return nullptr;
    };
    const auto xp = static_cast<float>(playerXp);
    // At the start of the road the span is counted from 0 XP.
    if (!step || step->Index == 0) {
        const XPRoadStepModel* next = nextRankStep(1);
        return next ? Share(xp, static_cast<float>(next->TotalXpRequired)) : 0.f;
    }
    const auto from = static_cast<float>(step->TotalXpRequired);
    // No rank follows the last step, so its span runs to the road's maximum total instead.
    if (XPRoadHelper::IsLastStep(step->Index)) {
        return Math::Clamp01(Share(xp - from, static_cast<float>(_model->GetMaxTotalXpRequired()) - from));
    }
    const XPRoadStepModel* next = nextRankStep(step->Index + 1);
    // Steps may remain but none of them starts a rank, so the bar counts as full.
    if (!next) {
        return 1.f;
    }
    return Math::Clamp01(Share(xp - from, static_cast<float>(next->TotalXpRequired) - from));
}

// Gives every step an equal part of the bar, however much XP it asks for. Take four steps
// requiring 0, 100, 150 and 200, and 160 XP at step index 1: one step is passed, 60 of the next
// 150 is covered, and the result is 1/4 + (60 / 150) / 4 = 0.35.
float XPRoadController::GetTotalProgress(const XPRoadStepModel* step, int playerXp) const {
    if (!_model || _model->Steps.empty()) {
        return 0.f;
    }
    const std::vector<XPRoadStepModel>& steps = _model->Steps;
    const auto count = static_cast<float>(steps.size());
    const auto xp = static_cast<float>(playerXp);
    if (!step) {
        // On a road of a single step there is no second one to measure against, so 1 is used as
        // the span.
        const float first = steps.size() > 1 ? static_cast<float>(steps[1].XpRequired) : 1.f;
        return Divide(Share(xp, first), count);
    }
    if (XPRoadHelper::IsLastStep(step->Index)) {
        const auto from = static_cast<float>(step->TotalXpRequired);
        const float rest = Share(xp - from, static_cast<float>(_model->GetMaxTotalXpRequired()) - from);
        // The steps before the last fill all but one part: with four steps the bar starts at 0.75
        // here, and the rest of the XP fills the final quarter.
        return Math::Clamp01(Divide(count - 1.f, count) + Divide(rest, count));
    }
    int passed = 0;
    int rest = playerXp;
    // Starts at 1 because the first step is where the road begins. The XP is spent step by step,
    // and what remains is the part already earned towards the next one.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (rest < steps[i].XpRequired) {
            break;
        }
        rest -= steps[i].XpRequired;
        ++passed;
    }
    const auto after = static_cast<std::size_t>(step->Index + 1);
    const float nextRequired = after < steps.size() ? static_cast<float>(steps[after].XpRequired) : 1.f;
    return Math::Clamp01(Divide(static_cast<float>(passed), count) +
                         Divide(Share(static_cast<float>(rest), nextRequired), count));
}

// The screen and the home button

void XPRoadController::Open() {
    OpenAsync(InitMainTokenSource(LifetimeToken())).Forget();
}

Task<> XPRoadController::OpenAsync(CancellationToken token) {
    if (!co_await LoadModel(token)) {
        co_return;
    }
    XPRoadScreenData data;
    data.Model = _model;
    data.OpenSequenceCompleted = [this] { OnXPRoadOpenSequenceCompleted(); };
    data.CloseRequested = [this] { Close(); };
    const auto screen =
        co_await ServiceController::Get<UIController>()->OpenScreen<XPRoadScreenView>(token, std::move(data));
    // The header is hidden just when the screen did open, so a failed opening leaves it in place.
    // Close brings it back.
    if (screen) {
        if (const auto header = ServiceController::TryGet<HeaderView>()) {
            header->Hide(/*instantly=*/false, /*fade=*/false, HeaderSeconds);
        }
    }
}

void XPRoadController::Close() {
    ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::XpRoad);
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Show(/*showPlus=*/true, /*instantly=*/false, /*fade=*/false, HeaderSeconds, /*opaqueBkg=*/false);
    }
}

// Also called directly with true after an XP change and from CompleteAllPending, so the conditions
// for showing the road are all checked here.
void XPRoadController::OnHomeAuthorityCheckCompleted(bool success) {
    if (!success || !IsEnabled() || FirstWeekController::IsChangeActive(FtueChange::HideXpRoad)) {
        return;
    }
    RefreshHomeButtonAsync(LifetimeToken()).Forget();
}

Task<> XPRoadController::RefreshHomeButtonAsync(CancellationToken token) {
    if (!co_await LoadModel(token)) {
        co_return;
    }
    // The button is given the step of the last home visit and the rank icon of the last road
    // visit, not the current ones, so that it can start from what the player saw before.
    const XPRoadStepModel* lastStep = _model->GetStepModel(_cachedStateOnHomeVisited->StepIndex());
    const XPRoadRankModel* iconRank = _model->GetRankModel(_cachedStateOnXPRoadVisited->RankId());
    const auto ui = ServiceController::TryGet<UIController>();
    const Handle<HomeScreenView> home = ui ? ui->TryGetCurrentScreen<HomeScreenView>() : Handle<HomeScreenView>{};
    if (lastStep && iconRank && home) {
        // Copied before the wait, so that nothing after it depends on pointers into the model.
        const XPRoadStepModel step = *lastStep;
        const std::string icon = iconRank->Icon;
        // The wait also ends when the home screen goes away, which is why the handle is tested
        // again afterwards.
        co_await Wait::Until([home] { return !home || home->ButtonsInitialized(); }, token);
        if (home && home->XpButton()) {
            home->XpButton()->SetData(step, Art::Get(icon));
        }
    }
    // Has to come last: done earlier, it would overwrite the old step that the button is meant to
    // start from.
    _cachedStateOnHomeVisited->Update();
}

// The home state is updated along with the road's, so the home button does not go on to show a
// change the player has just watched on the road.
void XPRoadController::OnXPRoadOpenSequenceCompleted() const {
    _cachedStateOnXPRoadVisited->Update();
    _cachedStateOnHomeVisited->Update();
}

// Debugging

void XPRoadController::ResetProgress() {
    if (!_model) {
        return;
    }
    CurrenciesController::SetCurrency(Currency::XP, 0, /*broadcast=*/true);
    VandorStorage::SetString(CurrentRankKey, DefaultRankId);
    VandorStorage::SetInt(CurrentStepKey, DefaultStepIndex);
    SetIsFTUEComplete(false);
    _completedSteps.clear();
    for (const XPRoadStepModel& step : _model->Steps) {
        step.SetIsCompleted(false);
    }
    // A step that asks for 0 XP is reached even by an empty balance, so this update lists it as
    // pending again; CompleteAllPending then claims it.
    UpdateState(false);
    CompleteAllPending();
    VandorStorage::DeleteKey(CachedTopPlayersKey);
}

// Moves one step ahead, which need not be a new rank. With a balance of 120 and a next total of
// 250 it adds 130. The position itself follows when the currency change arrives in
// OnCurrencyChanged.
void XPRoadController::IncrementRank() {
    const XPRoadStepModel* current = CurrentStep();
    const XPRoadStepModel* next = current ? _model->GetStepModel(current->Index + 1) : nullptr;
    if (next) {
        CurrenciesController::AddCurrency(Currency::XP, next->TotalXpRequired - CurrentXpBalance(), Placement::debug,
                                          {.HudOptions = CurrencyHudOptions::Default()});
    }
}

// Claims without going through CompleteStep, so nothing is tracked and the last rank-up time stays
// as it is.
void XPRoadController::CompleteAllPending() {
    for (const XPRoadStepModel& step : _completedSteps) {
        step.SetIsCompleted(true);
    }
    _completedSteps.clear();
    UpdateState(false);
    OnHomeAuthorityCheckCompleted(true);
    OnXPRoadOpenSequenceCompleted();
}

void XPRoadController::RefreshDebugSection() {
    VandorDebugger::TryRefresh(this);
}

void XPRoadController::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("Current XP", [] { return std::to_string(CurrentXpBalance()); });
    group.LabelField("Current Rank", [this]() -> std::string {
        if (!_model) {
            return {};
        }
        const XPRoadStepModel* step = CurrentStep();
        return step ? XPRoadHelper::GetStepName(step->Index, false) : "None";
    });
    group.LabelField("Pending Completion", [this] { return std::to_string(_completedSteps.size()); });
    group.ButtonField("Increment Rank", [this] {
        if (_model) {
            IncrementRank();
        }
    });
    group.ButtonField("Complete All Pending", [this] {
        if (_model) {
            CompleteAllPending();
        }
    });
    // Needs no check of the model here, as ResetProgress makes its own.
    group.ButtonField("Reset", [this] { ResetProgress(); });
}

} // namespace Corvel
