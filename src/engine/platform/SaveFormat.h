#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Corvel {

/// Which layout of the save a data directory holds, and which release wrote it last, in `save-format` there: an older
/// release put back over a newer one refuses the newer save, rather than read it as its own and write over what it
/// does not know.
class SaveFormat {
public:
    /// The layout that this release writes. A release raises it when older ones could no longer keep its save whole,
    /// and brings a save of a lower one up as it claims it.
    static constexpr int Current = 1;

    struct Mark {
        int Format = 0;
        /// The release that wrote it, empty when the mark does not say.
        std::string Version;
    };

    /// Throws `SaveFolderError`, saying what to do, when the save is of a newer layout than this release's, and leaves
    /// it as it is; otherwise marks it as this release's.
    static void Claim(const std::filesystem::path& dataDirectory);
    /// Nothing for a save without a mark, or one that cannot be read.
    static std::optional<Mark> Read(const std::filesystem::path& dataDirectory);
    static std::filesystem::path PathIn(const std::filesystem::path& dataDirectory) {
        return dataDirectory / "save-format";
    }
};

} // namespace Corvel
