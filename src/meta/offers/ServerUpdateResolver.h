#pragma once

#include "backend/client/records/UpdateCheck.h"

namespace Corvel {

/// The game's answer when its server asks for a newer version: a wall with no way past for a forced update, and a
/// choice between updating and playing on for a recommended one.
class ServerUpdateResolver final : public Object, public Backend::IUpdateCheckResolver {
public:
    /// Makes the backend client ask its server about the version at every start.
    static void Register();

    Task<Backend::UpdateCheckResolution> Resolve(Backend::UpdateCheckResponse response,
                                                 CancellationToken token) override;
    void Lift() override;
};

} // namespace Corvel
