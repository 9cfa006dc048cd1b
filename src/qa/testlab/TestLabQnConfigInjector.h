#pragma once

namespace Corvel {

/// Puts a lab scenario's staged configuration in the remote one's place.
// TODO(qa/testlab): apply the staged configuration
class TestLabQnConfigInjector {
public:
    static bool ApplyPinnedConfig() { return false; }
};

} // namespace Corvel
