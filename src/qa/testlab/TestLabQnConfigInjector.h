#pragma once

#include <string_view>

namespace Corvel {

/// Hands a lab scenario's staged configuration to the publisher SDK's remote-configuration client, in place of the one
/// it was served, before the features are filled. Each attempt reports itself as one TESTLAB_COHORT line.
class TestLabQnConfigInjector {
public:
    /// True when the staged text was handed over.
    static bool ApplyPinnedConfig();

    static void EmitStatus(std::string_view status, std::string_view reason);
};

} // namespace Corvel
