#pragma once

#include "sdk/tracking/EventProperties.h"

#include <algorithm>
#include <optional>
#include <string>

namespace Corvel::Sdk {

// In these records an enumeration of the game's travels as its member's name, and an empty text is left out.

struct GameStartedParameters {
    std::string level;
    int ordinal = 0;
    int loop = 1;
    std::string levelDefinitionID;
    std::string progression;
    int levelMoves = 0;
    int additionalMovesGranted = 0;
    std::optional<float> numberOfObjectives;
    std::string gameMode;
    std::string seed;
    EventProperties eventProperties;
    EventProperties eventContextProperties;
};

struct GameFinishedParameters {
    /// In milliseconds; the analytics manager fills it in.
    int gameDuration = 0;
    std::string level;
    /// True when the game was won.
    bool status = false;
    float score = 0.f;
    std::string levelDefinitionID = "level";
    std::string gameEndReason;
    std::optional<int> nbStars;
    std::optional<int> movesUsed;
    std::optional<int> movesLeft;
    std::optional<int> objectivesLeft;
    float softCurrencyUsed = 0.f;
    float hardCurrencyUsed = 0.f;
    /// Revives, and those of them that were paid with a video.
    int egpsUsed = 0;
    int egpsRvUsed = 0;
    std::optional<int> levelMoves;
    std::optional<int> additionalMovesGranted;
    std::optional<int> egpMoves;
    std::optional<int> nbInGameBoostersUsed;
    EventProperties eventProperties;
    EventProperties eventContextProperties;
};

enum class ItemType { soft_currency, hard_currency, consumable, persistent, other, unknown };
enum class TransactionType { In, Out };

struct ItemTransactionInfo {
    std::string itemName;
    ItemType itemType = ItemType::unknown;
};

struct ItemTransactionParameters {
    ItemTransactionInfo item;
    double nbUnits = 0;
    TransactionType transactionType = TransactionType::In;
    std::string level;
    std::optional<double> unitCost;
    std::string currencyUsed;
    std::optional<double> balance;
    std::string iapLocalCurrency;
    std::string placement;
    std::string subPlacement;
    std::string placementId;
    EventProperties eventContextProperties;
};

struct CustomEventInfo {
    std::string Name;
    EventProperties Properties;
    std::string Type;
    AnalyticsProviders Providers;
    EventProperties ContextProperties;

    bool IsFor(AnalyticsProvider provider) const { return std::ranges::find(Providers, provider) != Providers.end(); }
};

struct FunnelStepInfo {
    std::string FunnelName;
    std::string StepName;
    int StepPosition = 0;
    EventProperties ContextProperties;
};

} // namespace Corvel::Sdk
