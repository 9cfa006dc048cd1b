/*
 * Pairs each promotion code with the id of the economy tap that sets its reward, and lists those
 * ids through DebugTapIds.
 */
#pragma once

#include "economy/IEconomyFeature.h"
#include "engine/data/Fields.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

struct RedeemableCode {
    std::string Code;
    // RedeemCodePanel passes this to EconomyController::GetTap to get the amount to add.
    std::string Tap;
    CORVEL_FIELDS(Code, Tap)
};

/// The remote configuration of promotion codes.
struct RedeemableCodesConfig : GatedFeatureConfig, IEconomyFeature {
    FixedArray<RedeemableCode> Codes;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, Codes)

    std::vector<std::string> DebugTapIds() const override {
        // Follows the order of the codes and keeps duplicates: two codes that share a tap give its
        // id twice.
        std::vector<std::string> ids;
        for (const RedeemableCode& code : Codes) {
            ids.push_back(code.Tap);
        }
        return ids;
    }
};

} // namespace Corvel
