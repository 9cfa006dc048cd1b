/*
 * Declares a component that keeps a given label at the party score; it listens to the service only
 * while enabled, so a disabled label may be out of date.
 */
#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Label;
class PartyLeaderboardService;

/// A text that always shows the party trophies.
class TrophiesLabel final : public Component {
public:
    explicit TrophiesLabel(Handle<Label> label) : _trophyCountLabel(std::move(label)) {}

private:
    void OnEnable() override;
    void OnDisable() override;
    void Refresh() const;

    Handle<Label> _trophyCountLabel;
    CachedService<PartyLeaderboardService> _partyLeaderboards;
};

} // namespace Corvel
