#include "appservices/localization/LanguageManager.h"
#include "appservices/localization/SupportedLanguage.h"
#include "core/services/ServiceController.h"
#include "engine/data/Enum.h"
#include "engine/input/Key.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "journeys/BackendJourney.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/modes/PartyModeDropdownPanelView.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace Corvel {
namespace {

constexpr SupportedLanguage FromTheRight[]{SupportedLanguage::Arabic, SupportedLanguage::Farsi,
                                           SupportedLanguage::Hebrew, SupportedLanguage::Urdu};

/// Numbers that stand beside words of a language that reads from the right, read in its order.
class NumbersFromTheRightJourney : public BackendJourney {
protected:
    static Handle<PartyScreenView> Lobby() {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyScreenView>();
    }

    /// How many labels under `root` write `first` before `second`, each failing where `first` does not stand to
    /// the right of `second`, where a reader from the right meets it first.
    static int ReadFirstFromTheRight(const Node& root, char first, char second) {
        int read = 0;
        for (const Handle<Label>& label : root.GetAllInChildren<Label>()) {
            const std::string& text = label->Text();
            const std::size_t one = text.find(first);
            const std::size_t other = text.find(second, one == std::string::npos ? 0 : one + 1);
            if (one == std::string::npos || other == std::string::npos) {
                continue;
            }
            std::optional<float> oneAt;
            std::optional<float> otherAt;
            for (const PlacedGlyph& glyph : label->Layout().Glyphs()) {
                if (glyph.byteOffset == one) {
                    oneAt = glyph.origin.x;
                } else if (glyph.byteOffset == other) {
                    otherAt = glyph.origin.x;
                }
            }
            if (!oneAt || !otherAt) {
                ADD_FAILURE() << "no glyph for the numbers of " << text;
                continue;
            }
            ++read;
            EXPECT_GT(*oneAt, *otherAt) << text;
        }
        return read;
    }
};

// "1 ضد 5" once read as "5 vs 1". The list of modes counts its players as the lobby's pill does: the one against the
// five stands at the right, where a reader from the right begins.
TEST_F(NumbersFromTheRightJourney, TheListOfModesCountsItsPlayersFromTheRight) {
    ConfigureVariant("party-modes");
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    Tap("PartyButton");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }));
    _game->Wait(1.f);
    const auto languages = ServiceController::Get<LanguageManager>();
    for (const SupportedLanguage language : FromTheRight) {
        SCOPED_TRACE(Enum::Name(language));
        languages->SetLanguage(language).Forget();
        _game->Wait(0.5f);
        Tap("ModePill");
        _game->Wait(0.6f);
        const auto panel = Lobby()->Owner().GetInChildren<PartyModeDropdownPanelView>();
        ASSERT_TRUE(panel && panel->IsOpen());
        _game->Draw();
        EXPECT_EQ(ReadFirstFromTheRight(panel->Owner(), '1', '5'), 1) << "the paint brawl's card counts its players";
        Look(fmt::format("modes-{}", Enum::Name(language)));
        _game->Press(Key::Escape);
        _game->Wait(0.6f);
        ASSERT_FALSE(panel->IsOpen());
    }
    languages->SetLanguage(SupportedLanguage::English).Forget();
    _game->Wait(0.5f);
}

} // namespace
} // namespace Corvel
