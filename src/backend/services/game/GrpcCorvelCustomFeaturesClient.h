#pragma once

#include "backend/client/transport/NakamaClientBase.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {

struct CorvelCustomFeatureConfig {
    std::string FeatureId;
    std::string Version;
    /// For the caller to parse.
    std::string Config;
};

/// By instance id. One that the backend does not know is missing.
using CorvelCustomFeatureConfigs = std::map<std::string, CorvelCustomFeatureConfig>;

/// The call that reads the configurations of feature instances.
class GrpcCorvelCustomFeaturesClient final : public NakamaClientBase {
public:
    static constexpr std::string_view Subject = "custom features";

    Task<CorvelCustomFeatureConfigs> GetConfigsAsync(std::vector<std::string> instanceIds, CancellationToken token);
};

} // namespace Corvel::Backend
