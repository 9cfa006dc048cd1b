/*
 * Lets the debug menu set the bot cap and build a list of bot profiles. A new cap rebuilds the
 * arena, while a changed list is published to the profile provider under a mapping id of its own.
 * The cap starts at 0, which the base class treats as already reached, so no bot spawns until a
 * number is entered.
 */
#include "gameplay/bots/controllers/DebugBotsController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "gameplay/bots/profiles/BotProfileProvider.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/world/CountryShapesController.h"
#include "ui/toasts/ToastController.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

constexpr std::string_view DebugMappingId = "BehaviorTreeDebug";

void ShowToast(std::string_view text) {
    ServiceController::Get<ToastController>()->Show(text);
}

} // namespace

void DebugBotsController::Deactivate() {
    AbstractBotsController::Deactivate();
    // Leaving debug mode rebuilds the arena for the next controller. During disposal that is
    // skipped, since OnDispose also comes through here.
    if (!IsDisposed()) {
        ReloadZone();
    }
}

void DebugBotsController::ReloadZone() const {
    if (const auto shapes = ServiceController::TryGet<CountryShapesController>(); shapes && _zoneManager.TryGet()) {
        // Pending spawns are called off before the country is rebuilt under them.
        _zoneManager->ResetPlayersSpawning();
        shapes->RebuildCountryShape(/*force=*/true);
    }
}

void DebugBotsController::DrawDebuggerMenu(FieldGroup& group) {
    AbstractBotsController::DrawDebuggerMenu(group);
    group.NumberField("Set max bots", MaxBotCount, [this](int count) {
        MaxBotCount = count;
        ReloadZone();
        ShowToast(fmt::format("Max bot count set to {}", count));
    });
    group.EnumField("Profile To Add", /*multiline=*/true, _profileToAdd,
                    [this](BotCategory category) { _profileToAdd = category; });
    group.ButtonField("Clear Debug List", [this] {
        _botProfiles.clear();
        PublishProfiles();
    });
    group.ButtonField("Add Profile", [this] { AddProfile(); });
    group.LabelField("Current profiles", [this] {
        std::string names;
        for (const BotCategory category : _botProfiles) {
            names += fmt::format("{}{}", names.empty() ? "" : ", ", Enum::Name(category));
        }
        return names;
    });
}

void DebugBotsController::AddProfile() {
    // Unknown profiles are refused here, so the list holds only those that the provider could find
    // when they were added. The same one may be added repeatedly.
    if (!ServiceController::Get<BotProfileProvider>()->GetProfileById(_profileToAdd)) {
        ShowToast(fmt::format("There is no profile {} in current mapping", Enum::Name(_profileToAdd)));
        return;
    }
    _botProfiles.push_back(_profileToAdd);
    PublishProfiles();
}

void DebugBotsController::PublishProfiles() {
    // The whole list goes out each time, so clearing it publishes an empty mapping.
    ServiceController::Get<BotProfileProvider>()->UpdateMapping(DebugMappingId, _botProfiles);
    VandorDebugger::TryRefresh(this);
}

} // namespace Corvel
