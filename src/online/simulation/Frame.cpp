/*
 * Stores, copies and serializes one tick of match state. Entities, player data and trails belong
 * to the frame, while the zones grid is reached through the shared context, so copying a frame
 * leaves it alone.
 */
#include "online/simulation/Frame.h"

#include "online/lockstep/core/Serialization.h"

namespace Corvel::Simulation {

Frame::Frame(MatchContext& match) : FrameBase(match, match.Config.Seed), _match(&match) {}

Frame::~Frame() = default;

Frame& Frame::operator=(const Frame&) = default;

PathsGrid& Frame::EditZonesGrid() {
    Require(IsVerified(), "!frame.IsPredicted");
    return _match->ZonesGrid;
}

const RuntimePlayer* Frame::PlayerData(PlayerSlot slot) const {
    const auto index = static_cast<std::size_t>(slot.Index);
    // A negative index becomes a huge unsigned one and gives null here, whereas SetPlayerData
    // throws for it.
    return index < _playerData.size() && _playerData[index] ? &*_playerData[index] : nullptr;
}

void Frame::SetPlayerData(PlayerSlot slot, std::optional<RuntimePlayer> data) {
    _playerData.at(static_cast<std::size_t>(slot.Index)) = std::move(data);
}

void Frame::CopyFrom(const FrameBase& other) {
    *this = dynamic_cast<const Frame&>(other);
}

void Frame::Write(Lockstep::ByteWriter& writer) const {
    FrameBase::Write(writer);
    WriteEntities(writer);
    Serialize(writer, _playerData);
    _trailsGrid.Write(writer);
    ZonesGrid().Write(writer);
}

void Frame::Read(Lockstep::ByteReader& reader) {
    FrameBase::Read(reader);
    ReadEntities(reader);
    Deserialize(reader, _playerData);
    _trailsGrid.Read(reader);
    // Must mirror the order in Write. Going through EditZonesGrid makes loading into a predicted
    // frame throw.
    EditZonesGrid().Read(reader);
}

} // namespace Corvel::Simulation
