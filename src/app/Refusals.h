#pragma once

#include "engine/platform/window/ErrorBox.h"

#include <string>

namespace Corvel {

class DisplayError;
class SaveFolderError;

/// What a start says when it cannot go on, in the player's language. Before the game has chosen a language the
/// player's is the desktop's; English stands in where its texts cannot be read (the damage that a refusal reports may
/// be theirs).
struct Refusal {
    /// For standard error and the game's own box.
    std::string Text;
    /// For the desktop's message box, which draws the Latin alphabets alone: English where the language has others.
    std::string Boxed;
    std::string English;
    /// The box's one button.
    std::string Ok = "OK";
    /// The language of `Text`, as the game names it.
    std::string Language = "English";
    bool IsRightToLeft = false;
};

class Refusals {
public:
    static Refusal AlreadyRunning();
    static Refusal SaveFolder(const SaveFolderError& error);
    static Refusal Display(const DisplayError& error);
    /// `file` as the installation names it. With the system's `package` that holds it, which today is a font's (the
    /// file is then the font's family), the player is told to install that package.
    static Refusal DamagedInstall(const std::string& file, const std::string& package = {});

    /// The box that shows a refusal, drawn with the language's fonts as the game draws it. Where the fonts cannot be
    /// read it has none, and the desktop's own box shows it; where they lack some of its letters, it is in English.
    static ErrorMessage ForTheBox(const Refusal& refusal);
};

} // namespace Corvel
