#pragma once

#include <string>

namespace Corvel {

class DisplayError;
class SaveFolderError;

/// What a start says when it cannot go on, in the player's language, for a box that waits for the player. Before the
/// game has chosen a language the player's is the desktop's; English stands in where its texts cannot be read (the
/// damage that a refusal reports may be theirs) and where the desktop's box cannot draw its letters.
class Refusals {
public:
    static std::string AlreadyRunning();
    static std::string SaveFolder(const SaveFolderError& error);
    static std::string Display(const DisplayError& error);
    /// `file` as the installation names it.
    static std::string DamagedInstall(const std::string& file);
};

} // namespace Corvel
