/*
 * Fills the debug menu's own groups with fields that act on the game's services and static
 * helpers. Callbacks look their service up when they run, so a field can be drawn before that
 * service exists. A setter whose effect shows in other fields ends by refreshing the group, which
 * asks their getters again.
 */
#include "core/debugger/BuiltInDebugSections.h"

#include "appservices/localization/LanguageManager.h"
#include "core/camera/UiCameraController.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/fields/ReadOnlyFields.h"
#include "core/services/ServiceController.h"
#include "core/time/DebugTimeController.h"
#include "core/time/TimeProvider.h"
#include "economy/CurrenciesController.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"
#include "features/FeatureManager.h"
#include "meta/missions/MissionProgressController.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "sdk/Blackboard.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "skins/SkinController.h"
#include "ui/framework/UIView.h"

#include <cstdlib>

namespace Corvel {

namespace {

constexpr int DaysPerWeek = 7;

// Runs `use` on the service if there is one. Through std::invoke it takes a lambda, a free
// function or a pointer to a member function, such as &SkinController::DebugUnlockAllSkins.
template <class Service, class Use>
void WithService(Use use) {
    if (const Handle<Service> service = ServiceController::TryGet<Service>()) {
        std::invoke(use, *service);
    }
}

SupportedLanguage CurrentLanguage() {
    const auto languages = ServiceController::TryGet<LanguageManager>();
    return languages ? languages->GetCurrentLanguage() : SupportedLanguage::English;
}

// The group comes in as a Ref by value, so the coroutine keeps it alive across the wait for the
// Refresh at the end. That refresh also runs when nothing was changed, which brings the field back
// to the real language.
Task<> ChangeLanguageAsync(Ref<FieldGroup> group, SupportedLanguage language) {
    const auto languages = ServiceController::TryGet<LanguageManager>();
    if (languages && language != languages->GetCurrentLanguage()) {
        co_await languages->SetDebugLanguage(language);
    }
    group->Refresh();
}

// Only the direction of the proposal counts, since the helper moves by single steps. With a count
// of 5, a proposal of 6 or 9 takes the increase branch, while 5 or 4 takes the decrease branch.
// Going up also credits one played match to the missions; going down takes no credit back.
void StepMatchCount(int proposal) {
    if (AnalyticsHelper::GetGameCount() >= proposal) {
        AnalyticsHelper::DecreaseGameCount();
        return;
    }
    AnalyticsHelper::IncreaseGameCount();
    if (const auto rareSkins = ServiceController::TryGet<RareSkinsUnlockManager>()) {
        rareSkins->DebugIncrementPlayGamesMissions(1);
    }
    if (const auto missions = ServiceController::TryGet<MissionProgressController>()) {
        missions->RegisterProgress(MissionMetrics::Plays, 1);
    }
}

void StepSessionCount(int proposal) {
    if (AnalyticsHelper::GetSessionCount() < proposal) {
        AnalyticsHelper::IncreaseSessionCount();
    } else {
        AnalyticsHelper::DecreaseSessionCount();
    }
}

void ShowInterface(bool isShown) {
    WithService<UiCameraController>([isShown](UiCameraController& ui) { ui.GetCamera()->SetEnabled(isShown); });
}

void UnlockSkin(const std::string& id) {
    WithService<SkinController>([&id](SkinController& skins) { skins.UnlockSkinById(id, ""); });
}

void UnlockRandomClassicSkin(SkinController& skins) {
    if (const auto skin = skins.GetRandomSkin({.LocalPlayerSkin = true, .Special = true, .NonShop = true})) {
        skins.UnlockSkin(skin, "");
    }
}

void DrawSkinUnlocks(FieldGroup& group) {
    group.ButtonField("Unlock All Skins", [] { WithService<SkinController>(&SkinController::DebugUnlockAllSkins); });
    group.ButtonField("Unlock All Chapter Skins",
                      [] { WithService<SkinController>(&SkinController::DebugUnlockAllChapterSkins); });
    group.ButtonField("Unlock Random Classic Skin", [] { WithService<SkinController>(UnlockRandomClassicSkin); });
    group.StringField("Unlock Skin by Id", "", UnlockSkin);
}

// std::abort ends the process without unwinding or running destructors, so the warning has to come
// first.
void CrashApp() {
    Log::Warning("`Debug Crash App.");
    std::abort();
}

void PrintCurrentScreens() {
    std::string report = "Current Screens:";
    for (const Handle<UIView>& view : Scenes::FindAll<UIView>()) {
        report += fmt::format("\n{} - isOpen: {} - isContentActive: {}", view->Owner().Name(), view->IsOpen(),
                              view->Content().ActiveSelf());
    }
    Log::Warning(report);
}

// The number typed is added to the balance and does not replace it; `grant` is just what the input
// starts with. Capturing the group by reference relies on the group holding the fields that keep
// these callbacks.
void DrawBalance(FieldGroup& group, const std::string& name, Currency currency, int grant) {
    group.LabelField(name + ": ", [currency] { return CurrenciesController::GetCurrency(currency); });
    group.NumberField("Add " + name, grant, [&group, currency](int amount) {
        CurrencyHudOptions hudOptions = CurrencyHudOptions::Default();
        hudOptions.animated = currency != Currency::XP;
        CurrenciesController::AddCurrency(currency, amount, Placement::debug, {.HudOptions = hudOptions});
        group.Refresh();
    });
}

// `partOf` picks one part of the shared offset and `edit` changes it. The whole group is refreshed
// after an edit because the other spinners read the same offset.
void DrawShift(FieldGroup& group, std::string name, int (*partOf)(TimeSpan), void (DebugTimeController::*edit)(int)) {
    const auto read = [partOf] { return partOf(DebugTimeController::Offset()); };
    const auto write = [&group, edit](int value) {
        WithService<DebugTimeController>([edit, value](DebugTimeController& clock) { (clock.*edit)(value); });
        group.Refresh();
    };
    group.SpinnerField(std::move(name), read(), write, read);
}

std::string DescribeClock() {
    const auto clock = ServiceController::TryGet<ITimeController>();
    if (!clock) {
        return "No Time Controller";
    }
    // Read once, so that the date and the weekday cannot fall on different sides of midnight.
    const DateTime now = clock->LocalNow();
    return FormatText(clock->IsSynced() ? "Synced: {0} - {1}" : "Not Synced: {0} - {1}", now, now.GetDayOfWeek());
}

} // namespace

void BuiltInDebugSections::DrawGeneral(FieldGroup& group) {
    const auto changeLanguage = [&group](SupportedLanguage language) { ChangeLanguageAsync(group, language).Forget(); };
    // CurrentLanguage is given twice: its result is the starting value, and the function itself is
    // asked again at each refresh.
    group.EnumField("Language", /*multiline=*/false, CurrentLanguage(), changeLanguage, CurrentLanguage);
    group.SpinnerField("Match Count", AnalyticsHelper::GetGameCount(), StepMatchCount, AnalyticsHelper::GetGameCount);
    group.SpinnerField("Session Count", AnalyticsHelper::GetSessionCount(), StepSessionCount,
                       AnalyticsHelper::GetSessionCount);
    group.ToggleField("Toggle UI", true, ShowInterface);
    DrawSkinUnlocks(group);
    group.ButtonField("Clear SDK Cache and Preferences", Sdk::Blackboard::ClearPersistentCache);
    group.ButtonField("Crash App", CrashApp);
    group.ButtonField("Print Current Screens", PrintCurrentScreens);
}

void BuiltInDebugSections::DrawCurrencies(FieldGroup& group) {
    group.ButtonField("Refresh", [&group] { group.Refresh(); });
    DrawBalance(group, "Coins", Currency::CO, 100'000);
    DrawBalance(group, "Gems", Currency::GE, 10'000);
    // Decided once, while the section is drawn: a refresh asks getters again but adds no rows.
    if (FeatureManager::Configuration().XPRoad.IsEnabled()) {
        DrawBalance(group, "XP", Currency::XP, 100);
    }
}

VandorField& BuiltInDebugSections::DrawTime(FieldGroup& group) {
    group.ToggleField("Use Debug Date", TimeProvider::UseDebugDate(), [&group](bool uses) {
        TimeProvider::SetUseDebugDate(uses);
        group.Refresh();
    });
    DrawShift(
        group, "Minutes Shift", [](TimeSpan offset) { return offset.Minutes(); }, &DebugTimeController::EditMinute);
    DrawShift(group, "Hours Shift", [](TimeSpan offset) { return offset.Hours(); }, &DebugTimeController::EditHour);
    DrawShift(group, "Days Shift", [](TimeSpan offset) { return offset.Days(); }, &DebugTimeController::EditDay);
    // Reads the same days as the spinner above, in whole weeks: 10 days give 10 / 7 = 1, and -10
    // give -1, as the division drops the remainder.
    DrawShift(
        group, "Week Shift", [](TimeSpan offset) { return offset.Days() / DaysPerWeek; },
        &DebugTimeController::EditWeek);
    group.ButtonField("Reset Debug Date", [&group] {
        WithService<DebugTimeController>(&DebugTimeController::ResetToDefault);
        group.Refresh();
    });
    group.ButtonField("Clear Events", [&group] {
        DebugTimeController::ClearEventsData();
        group.Refresh();
    });
    // Handed back so that the debugger can refresh the clock by itself, without asking the other
    // fields.
    return group.LabelField("", DescribeClock);
}

} // namespace Corvel
