#pragma once

#include "engine/data/Fields.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

enum class AutoRunSessionStepType { OpenScreen, Wait, GoHome, PlayGameplaySeed, WaitForMainMenu, PlayBonusGame };
enum class AutoRunSessionScreen { CharacterShop, CharacterSelection, Chapters, WorldLeague };
enum class AutoRunScreenInteraction { None, ScrollThrough };

/// One step of a session's tour. Each type reads only its own fields.
struct AutoRunSessionStep {
    AutoRunSessionStepType StepType = AutoRunSessionStepType::OpenScreen;
    AutoRunSessionScreen Screen = AutoRunSessionScreen::CharacterShop;
    AutoRunScreenInteraction Interaction = AutoRunScreenInteraction::None;
    /// Below 1 counts as 1.
    int ScrollCycles = 1;
    /// One sweep; below 0.05 counts as 0.05.
    float ScrollSeconds = 1.f;
    float WaitSeconds = 0.f;
    /// The `AutoRunName` of a run definition; empty for none.
    std::string Seed;
    /// Below 1 counts as 60.
    int MaxDurationSeconds = 60;
    /// 0 or less waits without limit.
    int MainMenuTimeoutSeconds = 0;
    /// Below 0 counts as 0.
    float WinAfterSeconds = 0.f;

    std::string SummarizeForDescription() const;
    std::string GetSeedName() const;
    /// "CharacterShop" becomes "character shop".
    static std::string NicifyName(std::string_view name);

    CORVEL_FIELDS(StepType, Screen, Interaction, ScrollCycles, ScrollSeconds, WaitSeconds, Seed, MaxDurationSeconds,
                  MainMenuTimeoutSeconds, WinAfterSeconds)
};

/// A scripted tour of the game that automated play takes after a restart into its test progression. `Name` is what
/// the saved selection finds it by.
struct AutoRunSessionTemplate {
    std::string Name;
    std::string SessionName;
    std::string Description;
    /// Below 1 counts as 1.
    int RepeatCount = 1;
    bool AutoDismissPopups = true;
    /// Below 0 counts as 0.
    float PopupDismissDelaySeconds = 0.f;
    std::vector<AutoRunSessionStep> Steps;

    std::string BuildDescriptionFromSteps() const;
    void FillDescriptionFromSteps() { Description = BuildDescriptionFromSteps(); }

    CORVEL_FIELDS(Name, SessionName, Description, RepeatCount, AutoDismissPopups, PopupDismissDelaySeconds, Steps)
};

/// A named folder of templates. An empty entry keeps the indices after it as they were.
struct AutoRunSessionAddress {
    std::string Name;
    std::vector<std::optional<AutoRunSessionTemplate>> Templates;

    CORVEL_FIELDS(Name, Templates)
};

/// The library of session templates: folders, and templates at its root.
struct AutoRunSessionTemplatesContainer {
    /// How the debug menu labels the root templates.
    static constexpr std::string_view RootFolderName = "(Root)";

    static AutoRunSessionTemplatesContainer Shipped();

    /// By name, else by index, else the first, in the chosen folder and then at the root.
    std::optional<AutoRunSessionTemplate> Resolve(std::string_view folderName, std::string_view templateName,
                                                  int index) const;
    /// The first folder of that name; the first folder when none has it.
    static const AutoRunSessionAddress* FindFolder(const std::vector<AutoRunSessionAddress>& folders,
                                                   std::string_view folderName);
    static const std::optional<AutoRunSessionTemplate>*
    FindByName(const std::vector<std::optional<AutoRunSessionTemplate>>& templates, std::string_view templateName);

    std::vector<AutoRunSessionAddress> Folders;
    std::vector<std::optional<AutoRunSessionTemplate>> Templates;

    CORVEL_FIELDS(Folders, Templates)
};

} // namespace Corvel
