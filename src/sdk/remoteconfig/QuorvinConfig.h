#pragma once

#include "engine/data/Fields.h"
#include "engine/data/Strings.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Sdk {

/// The experiments that this player is in. Each text is a list joined by commas.
struct QuorvinConfig {
    std::string ConfigurationId;
    std::string SegmentIds;
    std::string AbTestIds;
    std::string CohortIds;
    std::string CohortNames;
    std::string TreatmentIds;
    std::string VersionNumber;

    CORVEL_FIELDS(ConfigurationId, SegmentIds, AbTestIds, CohortIds, CohortNames, TreatmentIds, VersionNumber)

    static std::vector<std::string> ToList(std::string_view ids) { return Strings::SplitNonEmpty(ids, ","); }
    /// Whether each test has its cohort.
    bool IsValid() const { return ToList(AbTestIds).size() == ToList(CohortIds).size(); }
};

} // namespace Corvel::Sdk
