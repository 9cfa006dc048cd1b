/*
 * Puts the choice between two saves to the player and passes the answer to whoever asked. Show
 * fills in both sides, stores the caller's callback and turns the node on. The three buttons all
 * lead to Choose, which takes the callback out, calls it and hides the view. The date and country
 * helpers are static and use no state of the view.
 */
#include "cloudsave/DataSavingMergeAccountsView.h"

#include "cloudsave/data/ServerDatas.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/world/WorldSimulationController.h"
#include "meta/world/WorldV3PlayerModel.h"

namespace Corvel {
namespace {

/// The short date of each language, where it is not the invariant one.
const std::map<std::string, std::string, std::less<>>& LanguagePatterns() {
    // Built on the first call and kept. The transparent std::less<> lets find take a string_view
    // without making a string. Keys are bare language codes, so a region makes no difference:
    // "en-GB" gets the "en" pattern.
    static const std::map<std::string, std::string, std::less<>> patterns = {
        {"de", "dd.MM.yyyy"}, {"en", "M/d/yyyy"},   {"es", "dd/MM/yyyy"}, {"fr", "dd/MM/yyyy"}, {"it", "dd/MM/yyyy"},
        {"ja", "yyyy/MM/dd"}, {"ko", "yyyy-MM-dd"}, {"nl", "d-M-yyyy"},   {"pl", "dd.MM.yyyy"}, {"pt", "dd/MM/yyyy"},
        {"ru", "dd.MM.yyyy"}, {"tr", "d.MM.yyyy"},  {"zh", "yyyy/M/d"}};
    return patterns;
}

} // namespace

// FormatDate looks here last, so an entry here wins over LanguagePatterns. These three languages
// have none there and would otherwise get MM/dd/yyyy.
const std::map<std::string, std::string, std::less<>> DataSavingMergeAccountsView::ShortDatePatternOverrides = {
    {"ar", "dd/MM/yyyy"}, {"th", "d/M/yyyy"}, {"fa", "yyyy/M/d"}};

// Uses the button handles unchecked, so they must be set before the view wakes; Build assigns them
// all before it calls Wake.
void DataSavingMergeAccountsView::OnWake() {
    _selectCurrentAccountButton->Clicked.Subscribe(this, &DataSavingMergeAccountsView::OnSelectCurrent);
    _selectOtherAccountButton->Clicked.Subscribe(this, &DataSavingMergeAccountsView::OnSelectOther);
    _cancelAccountMergeButton->Clicked.Subscribe(this, &DataSavingMergeAccountsView::OnCancel);
}

void DataSavingMergeAccountsView::OnDestroy() {
    // Unlike in OnWake, each handle is tested, as a button that is already gone has nothing to
    // unsubscribe from.
    if (_selectCurrentAccountButton) {
        _selectCurrentAccountButton->Clicked.Unsubscribe(this, &DataSavingMergeAccountsView::OnSelectCurrent);
    }
    if (_selectOtherAccountButton) {
        _selectOtherAccountButton->Clicked.Unsubscribe(this, &DataSavingMergeAccountsView::OnSelectOther);
    }
    if (_cancelAccountMergeButton) {
        _cancelAccountMergeButton->Clicked.Unsubscribe(this, &DataSavingMergeAccountsView::OnCancel);
    }
}

void DataSavingMergeAccountsView::Show(const Ref<WorldServerData>& world, const Ref<JourneyServerData>& journey,
                                       DateTime lastUpdateTime,
                                       std::function<void(AccountConflictChoice)> finishCallback) {
    Owner().SetActive(true);
    // Kept until Choose takes it; Close on its own hides the view and leaves the callback in
    // place.
    _selectAccountCallback = std::move(finishCallback);
    // Stays 0 when there is no world simulation to ask.
    int currentCountries = 0;
    if (const auto simulation = ServiceController::TryGet<WorldSimulationController>()) {
        currentCountries = simulation->OwnedCountryCount();
    }
    _currentCountriesCountText->SetText(std::to_string(currentCountries));
    const std::string date = FormatDate(lastUpdateTime, Localization::CurrentLanguageCode());
    _otherLastUsedText->SetText(Localization::Translate("MergeAccounts/LastUsed", {{"DATE", date}}));
    _otherCountriesCountText->SetText(std::to_string(OtherCountriesCount(world, journey)));
}

int DataSavingMergeAccountsView::OtherCountriesCount(const Ref<WorldServerData>& world,
                                                     const Ref<JourneyServerData>& journey) {
    if (journey) {
        // The flag decides, not the number. With a world of 12 countries, a journey answering
        // (true, 0) gives 0, while (false, 7) falls through and gives 12.
        const auto [inJourney, count] = journey->GetJourneyEnabledAndCountriesCount();
        if (inJourney) {
            return count;
        }
    }
    // A missing world record and a record without a count both show as 0.
    return world ? world->GetCountriesCount().value_or(0) : 0;
}

void DataSavingMergeAccountsView::Close() {
    Owner().SetActive(false);
}

void DataSavingMergeAccountsView::Choose(AccountConflictChoice choice) {
    // Taken first: the callback may restart the game, or show this view again.
    const auto callback = std::move(_selectAccountCallback);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly; a second
    // press then finds nothing to call, and the answer is given once.
    _selectAccountCallback = nullptr;
    if (callback) {
        callback(choice);
    }
    Close();
}

std::string DataSavingMergeAccountsView::FormatDate(DateTime date, std::string_view languageCode) {
    // Keeps what stands before the first hyphen: "de-AT" becomes "de" and so dd.MM.yyyy. With no
    // hyphen, find gives npos and substr keeps the whole code. A language in neither table, such
    // as "sv", ends with MM/dd/yyyy.
    const std::string_view language = languageCode.substr(0, languageCode.find('-'));
    std::string pattern = "MM/dd/yyyy";
    if (const auto found = LanguagePatterns().find(language); found != LanguagePatterns().end()) {
        pattern = found->second;
    }
    if (const auto found = ShortDatePatternOverrides.find(language); found != ShortDatePatternOverrides.end()) {
        pattern = found->second;
    }
    return date.ToString(pattern);
}

} // namespace Corvel
