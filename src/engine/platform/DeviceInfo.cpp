/*
 * Answers each question about the machine by asking the kernel, the C library or SDL at the time
 * of the call. A system file that cannot be read becomes an empty string, which the callers turn
 * into a fallback name or a zero. The identifier is the exception: it is made once and kept in a
 * file, and later calls read it back.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"
#include "engine/data/codec/Guid.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"

#include <SDL.h>
#include <fmt/format.h>
#include <malloc.h>
#include <sys/utsname.h>

namespace Corvel {
namespace {

/// The system's own files may be absent or closed to us, which only means that the fact is unknown.
std::string ReadSystemFile(const char* path) {
    try {
        return Strings::Trim(Files::Read(path));
    } catch (const FileError&) {
        return {};
    }
}

/// The value on the first "name: value" line of a file under /proc.
std::string ReadProcValue(const char* path, std::string_view name) {
    for (const std::string& line : Strings::Split(ReadSystemFile(path), "\n")) {
        if (line.starts_with(name)) {
            // From "VmRSS:   5120 kB" this keeps what follows the colon, trimmed: "5120 kB".
            return Strings::Trim(line.substr(line.find(':') + 1));
        }
    }
    return {};
}

utsname Kernel() {
    utsname names{};
    uname(&names);
    return names;
}

} // namespace

std::string DeviceInfo::Model() {
    const std::string product = ReadSystemFile("/sys/class/dmi/id/product_name");
    return product.empty() ? "Linux PC" : product;
}

std::string DeviceInfo::Name() {
    return Kernel().nodename;
}

std::string DeviceInfo::OperatingSystem() {
    const utsname kernel = Kernel();
    return fmt::format("{} {} {}", kernel.sysname, kernel.release, kernel.machine);
}

int DeviceInfo::SystemMemoryMegabytes() {
    return SDL_GetSystemRAM();
}

std::int64_t DeviceInfo::ResidentBytes() {
    constexpr std::int64_t BytesPerKilobyte = 1024;
    const std::string size = ReadProcValue("/proc/self/status", "VmRSS");
    // The number stands before the space: "5120 kB" gives 5120 * 1024 = 5242880 bytes. What does
    // not parse counts as 0.
    return Numbers::TryParseInt64(size.substr(0, size.find(' '))).value_or(0) * BytesPerKilobyte;
}

std::int64_t DeviceInfo::HeapBytes() {
    const auto usage = mallinfo2();
    // Large blocks that the allocator maps on their own are counted in hblkhd and not in uordblks,
    // so the sum needs both.
    return static_cast<std::int64_t>(usage.uordblks + usage.hblkhd);
}

std::optional<float> DeviceInfo::BatteryLevel() {
    // A negative percentage means that the charge is unknown or there is no battery; 85 becomes
    // 0.85.
    int percent = -1;
    SDL_GetPowerInfo(nullptr, &percent);
    return percent < 0 ? std::nullopt : std::optional(static_cast<float>(percent) / 100.f);
}

bool DeviceInfo::IsCharging() {
    return SDL_GetPowerInfo(nullptr, nullptr) == SDL_POWERSTATE_CHARGING;
}

std::string DeviceInfo::UniqueIdentifier() {
    const auto path = Paths::Data("device-id");
    try {
        // A file that exists but cannot be read throws here and ends in the catch below, so it is
        // not overwritten with a new identifier.
        if (const auto saved = Files::ReadIfExists(path)) {
            if (const auto id = Guid::TryParse(*saved)) {
                return id->ToDigits();
            }
            Log::Warning("The device identifier was damaged and is kept as " + Files::SetAside(path).string());
        }
        const std::string id = Guid::New().ToDigits();
        Files::Replace(path, id, FileVisibility::OwnerOnly);
        return id;
    } catch (const FileError& error) {
        // Static, so that every call that fails in this run answers with the same identifier.
        static const std::string forThisRun = Guid::New().ToDigits();
        Log::Warning(error.what());
        return forThisRun;
    }
}

} // namespace Corvel
