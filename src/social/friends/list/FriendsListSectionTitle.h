#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "social/friends/FriendsCache.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Corvel {

class FriendsService;
class Label;
class PartyModeService;

enum class FriendsListSection : std::uint8_t { Pending, Online, Offline, PartyMembers, Friends, SuggestedFriends };

/// The heading of one section of the friends list. The online and offline counts follow the friends by themselves.
class FriendsListSectionTitle final : public Component {
public:
    static constexpr float Height = 75.f;

    static Ref<FriendsListSectionTitle> Build(Node& parent);

    /// A null host name keeps the one given before.
    void LoadState(FriendsListSection section, const std::optional<std::string>& partyHostName = std::nullopt);
    void SetOnline(int count);
    void SetOffline(int count);
    void UpdateTitle(Friend entry);

    FriendsListSection Section() const { return _section; }
    std::string Text() const;

private:
    void OnEnable() override;
    void OnDisable() override;

    FriendsListSection _section = FriendsListSection::Pending;
    std::string _partyHostName;
    Handle<Label> _title;
    CachedService<FriendsService> _friendsService;
    CachedService<PartyModeService> _partyService;
};

} // namespace Corvel
