/*
 * Hosts the debug menu's sections, keeping a list of registrations and one field group for each
 * key. Sections added before TryInitialize are only listed; it builds their groups after the
 * built-in ones, and later additions are built at once. The page draws the groups in their order.
 * Each frame the host drops destroyed sections, redraws if a group was removed, and keeps the
 * visible clock running.
 */
#include "core/debugger/VandorDebugger.h"

#include "core/debugger/BuiltInDebugSections.h"
#include "core/debugger/DebuggerMenu.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/fields/VandorField.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/input/Input.h"
#include "flow/GameReloader.h"
#include "meta/offers/UpdateWall.h"
#include "sdk/QuorvinTallixBehaviour.h"
#include "sdk/debugger/DebuggerCanvas.h"

#include <algorithm>

namespace Corvel {

namespace {

// Both the name the group is built under and the one RefreshTimeGroup looks for, so the two must
// stay equal.
constexpr const char* TimeGroup = "Time";
// Lower orders come first on the page: General, Currencies, Time. A section with order -98 would
// land between the first two.
constexpr int GeneralOrder = -99;
constexpr int CurrenciesOrder = -97;
constexpr int TimeOrder = -96;

// Call it only from a catch block: std::current_exception is null when no exception is being
// handled.
void ReportDrawFailure(std::string_view what, const std::string& title) {
    VandorLogger::LogError(fmt::format("{} while drawing '{}'", what, title), LogCategory::Debugger);
    VandorLogger::LogException(std::current_exception(), LogCategory::Debugger);
}

} // namespace

// Without a host this does nothing, so a section need not know whether the debugger exists.
void VandorDebugger::TryAdd(const Section& section, std::string title, int order) {
    if (const auto host = ServiceController::TryGet<VandorDebugger>()) {
        host->Add(section, std::move(title), order);
    }
}

void VandorDebugger::TryRemove(const Section& section) {
    if (const auto host = ServiceController::TryGet<VandorDebugger>()) {
        host->Remove(section);
    }
}

void VandorDebugger::TryRefresh(const Section& section) {
    if (const auto host = ServiceController::TryGet<VandorDebugger>()) {
        host->Refresh(section);
    }
}

void VandorDebugger::OnServiceInitialize() {
    if (GameReloader::ConsumePendingVandorDebuggerRebind()) {
        MarkRuntimeMenuDirty();
    }
    Sdk::Debugger::DebuggerCanvas::Register<DebuggerMenu>();
}

void VandorDebugger::Add(const Section& section, std::string title, int order) {
    if (!section) {
        VandorLogger::LogError(fmt::format("The debug section '{}' is not a living Object", title),
                               LogCategory::Debugger);
        return;
    }
    DropDestroyedSections();
    // The type name is the key, so two sections of one type share it and the later group takes the
    // place of the earlier.
    const std::string key = section.AsObject()->TypeName();
    const Registration registration{section, key, title.empty() ? key : std::move(title), order};
    _customDebuggers.push_back(registration);
    if (_isInitialized) {
        // Given the local copy, since a section that registers another while drawing can make the
        // list reallocate.
        BuildGroup(registration);
        Refresh();
    }
}

void VandorDebugger::Remove(const Section& section) {
    const auto found = std::ranges::find(_customDebuggers, section, &Registration::Debuggable);
    if (found != _customDebuggers.end()) {
        RemoveGroup(found->Key);
        _customDebuggers.erase(found);
    }
}

void VandorDebugger::Refresh(const Section& section) {
    if (_isInitialized && section) {
        Refresh(section.AsObject()->TypeName());
    }
}

void VandorDebugger::Refresh(std::string_view groupName) {
    if (const Ref<FieldGroup> group = FindGroup(groupName)) {
        group->Refresh();
    }
}

// Redraws the whole page, whereas the overloads that take a section or a name only ask that
// group's getters again.
void VandorDebugger::Refresh() {
    if (_runtimeMenu) {
        _runtimeMenu->Redraw();
    }
}

void VandorDebugger::RefreshTimeGroup() {
    Refresh(TimeGroup);
}

void VandorDebugger::TryInitialize() {
    if (_isInitialized) {
        return;
    }
    DrawDebugger();
    DropDestroyedSections();
    // By index, because a section may register another while it draws.
    for (std::size_t index = 0; index < _customDebuggers.size(); ++index) {
        // Copied for the same reason as in Add: a reference into the list could dangle once it
        // grows.
        BuildGroup(Registration(_customDebuggers[index]));
    }
    Refresh();
    // Set last, so that a section registered during the loop is only listed by Add and then built
    // by the loop. Set earlier, it would be built twice.
    _isInitialized = true;
}

Handle<FieldGroup> VandorDebugger::FindGroup(std::string_view groupName) const {
    const auto found = std::ranges::find(_fieldGroups, groupName, &FieldGroup::Name);
    return found == _fieldGroups.end() ? nullptr : *found;
}

std::vector<Ref<FieldGroup>> VandorDebugger::FieldGroupsOrdered() const {
    std::vector<Ref<FieldGroup>> groups = _fieldGroups;
    // Stable, so groups of equal order keep the order in which they were first placed.
    std::ranges::stable_sort(groups, {}, &FieldGroup::Order);
    return groups;
}

void VandorDebugger::OnUpdate() {
    // Nothing gets past a version too old to play, the debugger's pages neither.
    if (UpdateWall::IsUp()) {
        if (Sdk::Debugger::DebuggerCanvas::Instance().IsOpen()) {
            Sdk::QuorvinTallixBehaviour::CloseDebugger();
        }
    } else if (Input::WasKeyPressed(Key::F1)) {
        // The desktop's gesture for the debugger. It works before the first opening too, since that readies this.
        if (Sdk::Debugger::DebuggerCanvas::Instance().IsOpen()) {
            Sdk::QuorvinTallixBehaviour::CloseDebugger();
        } else {
            Sdk::QuorvinTallixBehaviour::OpenDebugger();
        }
    }
    if (!_isInitialized) {
        return;
    }
    DropDestroyedSections();
    // The mark is lowered before the redraw, so one set during it lasts until the next frame.
    if (std::exchange(_isDirty, false)) {
        Refresh();
    }
    if (_timeLabel && _runtimeMenu && _runtimeMenu->IsShown()) {
        _timeLabel->Refresh();
    }
}

void VandorDebugger::OnDestroy() {
    _runtimeMenu.Reset();
    _isInitialized = false;
    _fieldGroups.clear();
}

void VandorDebugger::DrawDebugger() {
    // The built-in groups have the debugger itself as their section, so their callbacks stop when
    // it is destroyed.
    BuiltInDebugSections::DrawGeneral(PlaceGroup(this, "General", {}, GeneralOrder));
    _timeLabel = BuiltInDebugSections::DrawTime(PlaceGroup(this, TimeGroup, {}, TimeOrder));
    BuiltInDebugSections::DrawCurrencies(PlaceGroup(this, "Currencies", {}, CurrenciesOrder));
}

FieldGroup& VandorDebugger::PlaceGroup(Handle<Object> section, std::string key, std::string title, int order) {
    const auto old = std::ranges::find(_fieldGroups, key, &FieldGroup::Name);
    const auto group = MakeRef<FieldGroup>(std::move(section), std::move(key), std::move(title), order);
    if (old == _fieldGroups.end()) {
        _fieldGroups.push_back(group);
    } else {
        // The new group takes over the old one's slot, and the old block is cleared here because
        // nothing would reach it through the list afterwards.
        std::exchange(*old, group)->Clear();
    }
    return *group;
}

void VandorDebugger::BuildGroup(const Registration& registration) {
    const Ref<FieldGroup> group =
        PlaceGroup(registration.Debuggable.AsObject(), registration.Key, registration.Title, registration.Order);
    // A failure is logged and ends here: the fields added before it stay, and the remaining
    // sections are still built.
    try {
        registration.Debuggable->DrawDebuggerMenu(*group);
    } catch (const MissingObjectError&) {
        ReportDrawFailure("NULL reference", registration.Title);
    } catch (const std::exception&) {
        ReportDrawFailure("Error", registration.Title);
    }
}

void VandorDebugger::RemoveGroup(std::string_view key) {
    if (const Handle<FieldGroup> group = FindGroup(key)) {
        group->Clear();
        std::erase(_fieldGroups, Ref<FieldGroup>(group));
        // Only marked, so several removals before the next update share one redraw.
        _isDirty = true;
    }
}

void VandorDebugger::DropDestroyedSections() {
    std::erase_if(_customDebuggers, [this](const Registration& registration) {
        if (registration.Debuggable) {
            return false;
        }
        const Handle<FieldGroup> group = FindGroup(registration.Key);
        // The group goes only if its own section is gone. A living section of the same type may
        // have taken over the key, and its group has to stay.
        if (group && !group->HasSection()) {
            RemoveGroup(registration.Key);
        }
        return true;
    });
}

} // namespace Corvel
