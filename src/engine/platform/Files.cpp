/*
 * Reads, writes, lists and removes files through POSIX calls and std::filesystem, turning the
 * failures that matter into FileError with the system's message. OpenFile owns a descriptor for
 * the length of one operation, so an exception on the way still closes it. Replace and Append
 * first make the directories they need. Replace goes through a temporary file and a rename, whose
 * order is what protects the old content.
 */
#include "engine/platform/Files.h"

#include "engine/platform/Paths.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace Corvel {
namespace {

namespace Fs = std::filesystem;

constexpr mode_t OwnerOnlyMode = 0600;
constexpr mode_t OrdinaryMode = 0666;

// The default argument is evaluated at each call, so errno must still hold the failed call's
// error: nothing that could change it may run in between.
[[noreturn]] void Fail(std::string_view action, const Fs::path& path, int error = errno) {
    throw FileError(fmt::format("Cannot {} {}: {}", action, path.string(), std::generic_category().message(error)));
}

/// An open file, closed when it goes out of scope.
class OpenFile {
public:
    // O_CLOEXEC keeps the descriptor from programs that the process starts. The mode counts only
    // when the flags create the file, and the process's umask narrows it. When opening fails the
    // constructor throws, so the destructor never closes a negative descriptor.
    OpenFile(Fs::path path, int flags, mode_t mode = OrdinaryMode)
        : _path(std::move(path)), _descriptor(open(_path.c_str(), flags | O_CLOEXEC, mode)) {
        if (_descriptor < 0) {
            Fail("open", _path);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(_descriptor); }

    std::string ReadAll() const {
        std::string content;
        std::array<char, 1 << 16> chunk;
        // Zero means the end of the file and ends the loop. A negative count enters the body,
        // where an interrupted call is tried again.
        while (const ssize_t count = read(_descriptor, chunk.data(), chunk.size())) {
            if (count > 0) {
                content.append(chunk.data(), static_cast<std::size_t>(count));
            } else if (errno != EINTR) {
                Fail("read", _path);
            }
        }
        return content;
    }

    void WriteAll(std::string_view content) const {
        while (!content.empty()) {
            if (const ssize_t count = write(_descriptor, content.data(), content.size()); count >= 0) {
                // One write may take only part of the content; the rest goes out on the next pass.
                content.remove_prefix(static_cast<std::size_t>(count));
            } else if (errno != EINTR) {
                Fail("write", _path);
            }
        }
    }

    void Sync() const {
        // EINVAL: this file system has nothing to synchronise.
        if (fsync(_descriptor) != 0 && errno != EINVAL) {
            Fail("write", _path);
        }
    }

private:
    Fs::path _path;
    int _descriptor;
};

Fs::path DirectoryOf(const Fs::path& path) {
    // A bare name such as "save.json" has an empty parent, which could not be opened as a
    // directory.
    return path.has_parent_path() ? path.parent_path() : ".";
}

void Rename(const Fs::path& from, const Fs::path& to) {
    if (rename(from.c_str(), to.c_str()) != 0) {
        Fail("rename", from);
    }
}

} // namespace

bool Files::Exists(const Fs::path& path) {
    std::error_code ignored;
    return Fs::exists(path, ignored);
}

std::string Files::Read(const Fs::path& path) {
    try {
        return OpenFile(path, O_RDONLY).ReadAll();
    } catch (const FileError& failure) {
        if (auto shipped = Paths::ShippedName(path)) {
            throw ShippedFileError(failure.what(), std::move(*shipped));
        }
        throw;
    }
}

std::optional<std::string> Files::ReadIfExists(const Fs::path& path) {
    // Only a missing file or directory on the way counts as no file. Another refusal, such as a
    // directory closed to us, goes on to Read, which throws.
    if (access(path.c_str(), F_OK) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        return std::nullopt;
    }
    return Read(path);
}

void Files::Replace(const Fs::path& path, std::string_view content, FileVisibility visibility) {
    CreateDirectories(DirectoryOf(path));
    // Named after the thread, so that two writers never share a half-written file.
    const Fs::path temporary = fmt::format("{}.{}.temp", path.string(), gettid());
    // A run that crashed may have left a file of this name, on which O_EXCL would fail. Creating
    // it anew also makes the requested mode apply.
    unlink(temporary.c_str());
    try {
        const OpenFile file(temporary, O_WRONLY | O_CREAT | O_EXCL,
                            visibility == FileVisibility::OwnerOnly ? OwnerOnlyMode : OrdinaryMode);
        file.WriteAll(content);
        // The content must reach the disk before the rename does, or a crash could leave the final
        // name on an incomplete file.
        file.Sync();
        Rename(temporary, path);
    } catch (const FileError&) {
        unlink(temporary.c_str());
        throw;
    }
    // The rename is a change to the directory, which needs its own sync to outlast a power cut. A
    // failure here throws although the new content is already in place.
    OpenFile(DirectoryOf(path), O_RDONLY | O_DIRECTORY).Sync();
}

void Files::Append(const Fs::path& path, std::string_view content) {
    CreateDirectories(DirectoryOf(path));
    OpenFile(path, O_WRONLY | O_CREAT | O_APPEND).WriteAll(content);
}

Fs::path Files::SetAside(const Fs::path& path) {
    Fs::path aside = path.string() + ".damaged";
    // For "save.json" the names tried are "save.json.damaged", "save.json.2.damaged",
    // "save.json.3.damaged" and so on.
    for (int number = 2; Exists(aside); ++number) {
        aside = fmt::format("{}.{}.damaged", path.string(), number);
    }
    Rename(path, aside);
    return aside;
}

void Files::CreateDirectories(const Fs::path& directory) {
    std::error_code error;
    Fs::create_directories(directory, error);
    if (error) {
        Fail("create", directory, error.value());
    }
}

bool Files::Delete(const Fs::path& path) {
    std::error_code error;
    // A missing path is no error to remove_all: it counts 0 removed, hence false.
    const auto count = Fs::remove_all(path, error);
    if (error) {
        Fail("delete", path, error.value());
    }
    return count > 0;
}

std::vector<Fs::path> Files::List(const Fs::path& directory, std::string_view suffix) {
    std::vector<Fs::path> files;
    std::error_code ignored;
    // With an error code given, a directory that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : Fs::directory_iterator(directory, ignored)) {
        if (entry.is_regular_file(ignored) && entry.path().string().ends_with(suffix)) {
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);
    return files;
}

} // namespace Corvel
