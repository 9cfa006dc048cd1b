#pragma once

#include "engine/data/DateTime.h"
#include "engine/data/Fields.h"
#include "engine/data/Json.h"
#include "engine/object/Object.h"

namespace Corvel::Sdk::Qel {

struct QelAttributionData {
    std::string Network;
    std::string Campaign;
    std::string CostType;
    std::optional<double> CostAmount;
    std::string CostCurrency;

    CORVEL_FIELDS(Network, Campaign, CostType, CostAmount, CostCurrency)
};

/// The publisher signals that concern the game and how it is played. It listens to analytics for as long as it lives.
class QelAppSignalsCollector final : public Object {
public:
    QelAppSignalsCollector();

    void AppendTo(Json& signals) const;

private:
    Json DescribeAttribution() const;

    DateTime _startTime = DateTime::UtcNow();
    std::string _previousSessionStartDate;
    int _initialGameCount;
    QelAttributionData _attributionData;
    int _gameWonCount = 0;
    int _playTime = 0;
    int _badFrames = 0;
    int _terribleFrames = 0;
};

} // namespace Corvel::Sdk::Qel
