/*
 * Shows the heading of one section of the friends list and keeps its count current. LoadState
 * remembers the section and writes its text, taking the counts from the friends service. While the
 * component is enabled, a friend going online or offline runs LoadState again for the remembered
 * section. The count setters write only if their own section is the one on show.
 */
#include "social/friends/list/FriendsListSectionTitle.h"

#include "engine/data/Strings.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/Markup.h"
#include "online/party/PartyModeService.h"
#include "social/friends/FriendsService.h"
#include "ui/kit/Kit.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel {

Ref<FriendsListSectionTitle> FriendsListSectionTitle::Build(Node& parent) {
    using namespace Kit;
    Draft root(parent, "SectionTitle");
    auto& title = Place(root).Height(Height).Add<FriendsListSectionTitle>();
    // The titles' own colours are light: they sit on a coloured tag, not on the list's pale panel.
    title._title = Tag(root, {}, Tones::Neutral).Named("Plate").At(Anchor::Left, 12.f, 0.f).label;
    return root.Wake(title);
}

void FriendsListSectionTitle::OnEnable() {
    // If the service is absent at this moment, nothing is subscribed, and the count then changes
    // only when LoadState or a setter is called.
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendOnline.Subscribe(this, &FriendsListSectionTitle::UpdateTitle);
        friends->OnFriendOffline.Subscribe(this, &FriendsListSectionTitle::UpdateTitle);
    }
}

void FriendsListSectionTitle::OnDisable() {
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendOnline.UnsubscribeAll(this);
        friends->OnFriendOffline.UnsubscribeAll(this);
    }
}

void FriendsListSectionTitle::UpdateTitle(Friend /*entry*/) {
    // The friend passed in does not matter, as the count is read afresh. No host name is given, so
    // the stored one stays.
    LoadState(_section);
}

std::string FriendsListSectionTitle::Text() const {
    return std::string(_title->Text());
}

void FriendsListSectionTitle::LoadState(FriendsListSection section, const std::optional<std::string>& partyHostName) {
    // No value and an empty name differ: the first keeps the old name, the second clears it, which
    // makes the party heading fall back to the player's own party.
    if (partyHostName) {
        _partyHostName = *partyHostName;
    }
    // This must precede the switch, because SetOnline and SetOffline compare against _section and
    // would write nothing if it still held the previous one.
    _section = section;
    const auto& friends = _friendsService.TryGet();
    switch (section) {
    case FriendsListSection::Pending:
        _title->SetText(Localization::Translate("Multiplayer/fl_section_pending"));
        return;
    case FriendsListSection::Online:
        SetOnline(friends ? static_cast<int>(friends->OnlineFriends().size()) : 0);
        return;
    case FriendsListSection::Offline:
        SetOffline(friends ? static_cast<int>(friends->OfflineFriends().size()) : 0);
        return;
    case FriendsListSection::PartyMembers: {
        const auto& party = _partyService.TryGet();
        // Before a party has a host, the one the player fills is its own.
        if ((party && party->IsCurrentHost()) || _partyHostName.empty()) {
            _title->SetText(fmt::format("<color=#FFE900>{}</color>",
                                        Localization::JoinedWords(Localization::Translate("Multiplayer/pa_your"),
                                                                  Localization::Translate("Multiplayer/pa_name"))));
        } else {
            // The host's name is escaped, so that tags typed into it show as text and cannot
            // restyle the heading. With a header of "Party of {0}" and a host called Ana, the
            // result is "Party of Ana".
            _title->SetText(fmt::format("<color=#FFE900>{}</color>",
                                        Strings::Replace(Localization::Translate("Multiplayer/pa_party_header"), "{0}",
                                                         Markup::Literal(_partyHostName))));
        }
        return;
    }
    case FriendsListSection::Friends:
        _title->SetText(Localization::Translate("Multiplayer/fl_popup_title"));
        return;
    case FriendsListSection::SuggestedFriends:
        _title->SetText(Localization::Translate("Multiplayer/fl_suggested_friends"));
        return;
    }
    // Each named section returns above, so only a value outside the enum gets here.
    throw std::out_of_range("section");
}

void FriendsListSectionTitle::SetOnline(int count) {
    // A count that arrives after the title was given to another section is dropped, so it cannot
    // overwrite that section's heading.
    if (_section == FriendsListSection::Online) {
        _title->SetText(fmt::format("<color=#2AF71B>{}</color> <color=#FFFFFF>{}</color>", count,
                                    Localization::Translate("Multiplayer/fl_section_online")));
    }
}

void FriendsListSectionTitle::SetOffline(int count) {
    if (_section == FriendsListSection::Offline) {
        _title->SetText(fmt::format("{} {}", count, Localization::Translate("Multiplayer/fl_section_offline")));
    }
}

} // namespace Corvel
