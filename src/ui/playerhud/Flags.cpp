/*
 * Builds a flag icon once beside a label and picks its art from the player's country. Initialize
 * stores the player and starts a routine, which creates the flag at the end of the frame; until
 * then showing and hiding do nothing.
 */
#include "ui/playerhud/Flags.h"

#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/data/Strings.h"
#include "engine/render/Sprite.h"
#include "gameplay/match/player/PlayerBase.h"
#include "sdk/privacy/PrivacyUtils.h"
#include "ui/kit/Kit.h"
#include "ui/playerhud/PlayerHudView.h"
#include "utils/countries/CountriesDataStorage.h"

namespace Corvel {

namespace {

constexpr float FlagSize = 56.f;
constexpr float FlagGap = 0.5f * PlayerHudView::CanvasUnitsPerUnit;

std::string LocalCountryCode() {
    const std::string locale = Sdk::PrivacyUtils::GetLocale();
    return locale.empty() || locale == "ZZ" ? "us" : Strings::ToLower(locale);
}

} // namespace

void Flags::Initialize(const Handle<PlayerBase>& player) {
    _player = player;
    if (!_flag) {
        // A second call in the same frame would find no flag yet, so the waiting routine is
        // dropped lest two flags be made.
        StopAllRoutines();
        StartRoutine(CreateFlag()).Forget();
    }
}

Task<> Flags::CreateFlag() {
    co_await Wait::Yield(Phase::EndOfFrame);
    const float textLeft = Owner().Get<Label>()->Layout().Extent().x;
    // The offset is to the flag's middle: a text edge at -100 gives -100 - 24 - 28 = -152.
    const auto flag =
        Kit::Icon(Owner(), {}, FlagSize).Named("Flag").On(Anchor::Center, textLeft - FlagGap - FlagSize / 2.f);
    flag->SetSprite(GetCountryFlag());
    _flag = flag;
}

Ref<Sprite> Flags::GetCountryFlag() const {
    const CountriesDataStorage& countries = CountriesDataStorage::Shipped();
    const CountryData* country = _player->IsAI() ? countries.GetCountryFromName(_player->PlayerName())
                                                 : countries.GetCountryData(LocalCountryCode());
    const std::string art = country ? "flags/" + Strings::ToLower(country->Code) : "";
    return Art::Get(Art::Has(art) ? art : countries.DefaultFlag);
}

void Flags::SetShown(bool isShown) const {
    if (_flag) {
        _flag->SetActive(isShown);
    }
}

} // namespace Corvel
