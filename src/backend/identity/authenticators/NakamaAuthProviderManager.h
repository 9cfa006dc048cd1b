#pragma once

#include "backend/identity/authenticators/INakamaAuthenticator.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel::Backend {

class IdentityService;
struct NakamaSettingsAsset;

/// The authenticators, by login type and by id. A custom one takes the place of the built-in one that has its id.
class NakamaAuthProviderManager final : public Object {
public:
    /// Throws `MissingDeviceIdException`.
    NakamaAuthProviderManager(const NakamaSettingsAsset& settings, IdentityService& identityService,
                              const std::vector<Ref<INakamaAuthenticator>>& customAuthenticators = {});

    /// Empty when there is none.
    Ref<INakamaAuthenticator> GetAuthenticator(NakamaLoginType loginType) const;
    Ref<INakamaAuthenticator> GetPlatformAuthenticator() const;
    void InvalidateLinkedCaches() const;

private:
    void MergeCustom(const Ref<INakamaAuthenticator>& custom);

    std::map<NakamaLoginType, Ref<INakamaAuthenticator>> _authenticators;
    std::map<std::string, Ref<INakamaAuthenticator>> _authenticatorsByStringId;
};

} // namespace Corvel::Backend
