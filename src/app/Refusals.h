#pragma once

#include <string>

namespace Corvel {

class DisplayError;
class SaveFolderError;

/// What a start says when it cannot go on, in the player's language. Before the game has chosen a language the
/// player's is the desktop's; English stands in where its texts cannot be read (the damage that a refusal reports may
/// be theirs).
struct Refusal {
    /// For standard error.
    std::string Text;
    /// For the desktop's message box, which draws the Latin alphabets alone: English where the language has others.
    std::string Boxed;
};

class Refusals {
public:
    static Refusal AlreadyRunning();
    static Refusal SaveFolder(const SaveFolderError& error);
    static Refusal Display(const DisplayError& error);
    /// `file` as the installation names it. With the system's `package` that holds it, which today is a font's (the
    /// file is then the font's family), the player is told to install that package.
    static Refusal DamagedInstall(const std::string& file, const std::string& package = {});
};

} // namespace Corvel
