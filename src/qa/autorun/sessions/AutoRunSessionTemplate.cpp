/*
 * Describes session steps in words and looks templates up in the library. Descriptions are built
 * upwards, from a step's summary to the joined text of a whole template. Lookups go downwards:
 * Resolve picks a folder, Choose picks an entry in it, and the root list is tried when the folder
 * yields nothing. The finders return pointers into the caller's lists, which stay valid only while
 * those lists are unchanged, whereas Resolve returns a copy.
 */
#include "qa/autorun/sessions/AutoRunSessionTemplate.h"

#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "engine/data/JsonSerializer.h"

#include <algorithm>
#include <cctype>

namespace Corvel {
namespace {

using TemplateList = std::vector<std::optional<AutoRunSessionTemplate>>;

/// The three choices of a resolution: by name, by index, then the first entry.
const std::optional<AutoRunSessionTemplate>* Choose(const TemplateList& templates, std::string_view templateName,
                                                    int index) {
    if (const auto* named = AutoRunSessionTemplatesContainer::FindByName(templates, templateName)) {
        return named;
    }
    // An index that is out of range or lands on an empty slot falls through to the first entry.
    // Only the front slot is tried there: with an empty slot followed by a filled one, index 0
    // gives nullptr.
    if (index >= 0 && index < static_cast<int>(templates.size()) && templates[index]) {
        return &templates[index];
    }
    return !templates.empty() && templates.front() ? &templates.front() : nullptr;
}

} // namespace

std::string AutoRunSessionStep::NicifyName(std::string_view name) {
    std::string nice;
    for (std::size_t index = 0; index < name.size(); ++index) {
        // The character functions are undefined for negative values, which a plain char can hold,
        // hence the unsigned type.
        const auto character = static_cast<unsigned char>(name[index]);
        const bool isUpper = std::isupper(character) != 0;
        // A space goes only where a capital follows a character that is not one, so runs of
        // capitals stay together: "UIScreen" becomes "uiscreen".
        if (isUpper && index > 0 && std::isupper(static_cast<unsigned char>(name[index - 1])) == 0) {
            nice += ' ';
        }
        nice += static_cast<char>(std::tolower(character));
    }
    return nice;
}

std::string AutoRunSessionStep::GetSeedName() const {
    return Seed.empty() ? "(none)" : Seed;
}

std::string AutoRunSessionStep::SummarizeForDescription() const {
    switch (StepType) {
    case AutoRunSessionStepType::OpenScreen:
        return "open " + NicifyName(Enum::Name(Screen)) +
               (Interaction == AutoRunScreenInteraction::ScrollThrough ? " + scroll" : "");
    case AutoRunSessionStepType::Wait:
        return FormatText("wait {0:0.##}s", WaitSeconds);
    case AutoRunSessionStepType::GoHome:
        return "go home";
    case AutoRunSessionStepType::PlayGameplaySeed:
        return "play seed: " + GetSeedName();
    case AutoRunSessionStepType::WaitForMainMenu:
        return "wait for main menu";
    case AutoRunSessionStepType::PlayBonusGame:
        return "play bonus game: " + GetSeedName();
    }
    return NicifyName(Enum::Name(StepType));
}

std::string AutoRunSessionTemplate::BuildDescriptionFromSteps() const {
    std::string description;
    for (const AutoRunSessionStep& step : Steps) {
        description += (description.empty() ? "" : " -> ") + step.SummarizeForDescription();
    }
    // A template without steps keeps an empty description whatever its repeat count. With "go
    // home" and "wait for main menu" repeated 3 times, the text is "go home -> wait for main menu
    // (×3)".
    if (!description.empty() && RepeatCount > 1) {
        description += FormatText(" (\u00d7{0})", RepeatCount);
    }
    return description;
}

AutoRunSessionTemplatesContainer AutoRunSessionTemplatesContainer::Shipped() {
    return JsonSerializer::LoadAsset<AutoRunSessionTemplatesContainer>("config/auto-run-sessions.json");
}

const AutoRunSessionAddress*
AutoRunSessionTemplatesContainer::FindFolder(const std::vector<AutoRunSessionAddress>& folders,
                                             std::string_view folderName) {
    if (folders.empty()) {
        return nullptr;
    }
    const auto found = std::ranges::find(folders, folderName, &AutoRunSessionAddress::Name);
    // An empty name selects the first folder, even if some folder's own name is empty.
    return !folderName.empty() && found != folders.end() ? &*found : &folders.front();
}

const std::optional<AutoRunSessionTemplate>*
AutoRunSessionTemplatesContainer::FindByName(const TemplateList& templates, std::string_view templateName) {
    if (templateName.empty()) {
        return nullptr;
    }
    // Empty slots are skipped and the match is exact, including case, so a returned pointer refers
    // to a filled entry.
    const auto found = std::ranges::find_if(
        templates, [templateName](const auto& entry) { return entry && entry->Name == templateName; });
    return found != templates.end() ? &*found : nullptr;
}

std::optional<AutoRunSessionTemplate>
AutoRunSessionTemplatesContainer::Resolve(std::string_view folderName, std::string_view templateName, int index) const {
    // The root is reached only when the folder gives nothing at all. A name that exists only at
    // the root is not found while the folder can still answer by index or with its first entry.
    if (const AutoRunSessionAddress* folder = FindFolder(Folders, folderName)) {
        if (const auto* chosen = Choose(folder->Templates, templateName, index)) {
            return *chosen;
        }
    }
    const auto* chosen = Choose(Templates, templateName, index);
    return chosen != nullptr ? *chosen : std::nullopt;
}

} // namespace Corvel
