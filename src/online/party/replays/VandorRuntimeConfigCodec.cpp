/*
 * Packs a match configuration into a text blob and unpacks it again. Decode undoes the steps of
 * Encode in reverse order: first the blob's text, then the compression, then the configuration's
 * own encoding. A missing configuration or blob passes through as none without a log entry.
 */
#include "online/party/replays/VandorRuntimeConfigCodec.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/codec/Compression.h"

namespace Corvel {
namespace {

// Both directions share this constant; changing it would make the configurations in files already
// saved unreadable.
constexpr auto Format = CompressionFormat::Deflate;
/// Far above any configuration, so that a hostile file cannot unpack into all of memory.
constexpr std::size_t MaxConfigBytes = std::size_t{4} << 20;

std::optional<Simulation::RuntimeConfig> Fail(std::string_view message) {
    VandorLogger::LogError(std::string("Failed to deserialize the recorded RuntimeConfig: ").append(message));
    return std::nullopt;
}

} // namespace

std::optional<Lockstep::DataBlob>
VandorRuntimeConfigCodec::Encode(const std::optional<Simulation::RuntimeConfig>& config) {
    if (!config) {
        return std::nullopt;
    }
    const Lockstep::Bytes bytes = config->Encode();
    // The casts only change how the same bytes are viewed, as the compressor works on characters
    // and the blob on unsigned bytes.
    const std::string packed =
        Compression::Compress(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), Format);
    return Lockstep::DataBlob::FromBytes(
        Lockstep::ByteView(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()));
}

std::optional<Simulation::RuntimeConfig>
VandorRuntimeConfigCodec::Decode(const std::optional<Lockstep::DataBlob>& blob) {
    if (!blob) {
        return std::nullopt;
    }
    const auto packed = blob->ToBytes();
    if (!packed || packed->empty()) {
        return std::nullopt;
    }
    // The limit applies to the unpacked size: 4 << 20 is 4194304 bytes, or 4 MiB.
    const auto bytes = Compression::TryDecompress(
        std::string_view(reinterpret_cast<const char*>(packed->data()), packed->size()), Format, MaxConfigBytes);
    if (!bytes) {
        return Fail("the data is damaged.");
    }
    auto config = Simulation::RuntimeConfig::Decode(
        Lockstep::ByteView(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!config) {
        return Fail("the configuration is malformed.");
    }
    return config;
}

} // namespace Corvel
