/*
 * Loads the two loops of a track and keeps both playing, with the mode flag deciding which one is
 * heard. Requests to play pass through BeginLoad, which lets one load run at a time; LoadAsync
 * tries the picked track, then the default one, and hands over to PlayLoaded. Each load carries a
 * version number, and a stop or a newer load moves the counter on, so that a late result is
 * dropped.
 */
#include "appservices/audio/MusicManager.h"

#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "engine/async/Waits.h"
#include "engine/data/JsonSerializer.h"
#include "features/FeatureManager.h"
#include "meta/home/settings/SettingsController.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr std::string_view LastTrackKey = "LastMusicTrackIndex";

// The fade starts from the source's volume at the time of the call, so one that replaces a
// half-finished fade goes on from there without a jump.
Tween FadeTo(AudioSource& source, float volume, float seconds) {
    return Tween::Value(&source, source.Volume(), volume, seconds, [&source](float value) { source.SetVolume(value); });
}

void KeepPlaying(AudioSource& source, const AssetLease<AudioClip>& lease) {
    source.SetClip(lease.Asset());
    if (!source.IsPlaying()) {
        source.Play();
    }
}

} // namespace

MusicManager::MusicManager() : MusicManager(JsonSerializer::LoadAsset<MusicPlaylist>("config/music.json")) {}

MusicManager::MusicManager(MusicPlaylist playlist) : _playlist(std::move(playlist)) {}

void MusicManager::OnServiceInitialize() {
    PickTrack();
    SetMusic();
}

bool MusicManager::IsMusicActive() const {
    return _settingsController->Model.IsMusicActive();
}

float MusicManager::MusicVolume() const {
    return _settingsController->Model.MusicVolume();
}

// With a track already loaded, BeginLoad returns at once and PlayLoaded applies the setting.
// Otherwise PlayLoaded does nothing here, and LoadAsync calls it when the clips are ready.
void MusicManager::SetMusic() {
    if (!IsMusicActive()) {
        StopMusic();
        return;
    }
    BeginLoad();
    PlayLoaded();
}

void MusicManager::SetMusicVolume() {
    if (HasLoadedMusic()) {
        // A fade that ran on would end at the volume that the player has just left.
        _crossFade.Kill();
        _ambient->SetVolume(AmbientLevel());
        _music->SetVolume(MusicLevel());
    }
}

void MusicManager::PlayMusic() {
    if (IsMusicActive()) {
        _isAmbient = true;
        SetMusic();
    }
}

void MusicManager::SwitchMusic(float duration, MusicType musicType) {
    // The mode is recorded even when no fade can run, so that a load that ends later starts with
    // the right loop audible.
    _isAmbient = musicType == MusicType::None ? !_isAmbient : musicType == MusicType::Ambient;
    if (!IsMusicActive() || !HasLoadedMusic()) {
        BeginLoad();
        return;
    }
    _crossFade.Kill();
    _crossFade = Tween::Sequence()
                     .Append(FadeTo(*_music, MusicLevel(), duration))
                     .Join(FadeTo(*_ambient, AmbientLevel(), duration));
}

// The version moves first, so a load that is still under way fails IsStillWanted. The loading flag
// is cleared here because that load's own completion will find another version and leave it alone.
// The sources give up their clips before the leases on them are disposed.
void MusicManager::StopMusic() {
    ++_musicLoadVersion;
    _musicLoadWatcher.ClearTokenSource();
    _isMusicLoading = false;
    _crossFade.Kill();
    _ambient->SetClip(nullptr);
    _music->SetClip(nullptr);
    _ambientLease.Dispose();
    _musicLease.Dispose();
}

void MusicManager::OnRelease() {
    StopMusic();
    _musicLoadWatcher.Dispose();
}

// The stored index alternates between 0 and 1: a stored 0 plays the first track and leaves 1 for
// the next start. With a single track, the clamp turns 1 into 0. The chosen pointer leads into the
// playlist's vector, which must therefore not be resized afterwards.
void MusicManager::PickTrack() {
    _isRemoteMusic = FeatureManager::Configuration().RemoteMusic.IsEnabled();
    const auto& tracks = _isRemoteMusic ? _playlist.RemoteMusicTracks : _playlist.MusicTracks;
    const int index = VandorStorage::GetInt(LastTrackKey);
    if (!tracks.empty()) {
        _currentTrack = &tracks[std::clamp(index, 0, static_cast<int>(tracks.size()) - 1)];
    }
    VandorStorage::SetInt(LastTrackKey, index == 0 ? 1 : 0);
}

void MusicManager::BeginLoad() {
    const bool hasTrack =
        _currentTrack && _currentTrack->ambient.RuntimeKeyIsValid() && _currentTrack->music.RuntimeKeyIsValid();
    if (HasLoadedMusic() || _isMusicLoading || !IsMusicActive() || !hasTrack) {
        return;
    }
    _isMusicLoading = true;
    const int version = ++_musicLoadVersion;
    const Task<> load = LoadAsync(version, _musicLoadWatcher.InitTokenSource());
    load.OnCompleted(WhileAlive(this, [this, version] {
        // If load 1 is stopped and another begins, the counter goes to 2 and then 3. The
        // completion of load 1 then must not clear the flag or the token that belong to load 3.
        if (version == _musicLoadVersion) {
            _isMusicLoading = false;
            _musicLoadWatcher.ClearTokenSource();
        }
    }));
}

Task<> MusicManager::LoadAsync(int version, CancellationToken token) {
    const bool isDefault = _currentTrack == &_playlist.DefaultTrack;
    bool isLoaded = false;
    try {
        // The time limit applies to each clip in turn, not to the pair, and is given only to a
        // remote track.
        isLoaded = co_await TryLoadTrackAsync(version, _isRemoteMusic && !isDefault ? RemoteTrackTimeout : 0.f, token);
    } catch (const AssetTimeoutError&) {
        VandorLogger::LogWarning(fmt::format("Music track not loaded within {}s.", RemoteTrackTimeout),
                                 LogCategory::Audio);
    }
    // The fallback stands after the try block because C++ allows no co_await inside a handler. A
    // false result may also mean that the load was overtaken, and then the track must stay as it
    // is.
    if (!isLoaded && !isDefault && IsStillWanted(version)) {
        VandorLogger::LogWarning("Failed to load the music track. Falling back to the default track.",
                                 LogCategory::Audio);
        // The default track stays current for later loads too, and a failure of it is not retried.
        _currentTrack = &_playlist.DefaultTrack;
        isLoaded = co_await TryLoadTrackAsync(version, 0.f, token);
    }
    if (isLoaded) {
        PlayLoaded();
    }
}

Task<bool> MusicManager::TryLoadTrackAsync(int version, float timeout, CancellationToken token) {
    auto ambient =
        co_await _audioClipsProvider->LoadAsset(_currentTrack->ambient, token, TimeSpan::FromSeconds(timeout));
    if (!ambient.IsValid()) {
        co_return false;
    }
    auto music = co_await _audioClipsProvider->LoadAsset(_currentTrack->music, token, TimeSpan::FromSeconds(timeout));
    if (!music.IsValid()) {
        co_return false;
    }
    const std::vector<Task<>> syntheses{ambient.Asset()->PrepareAsync(), music.Asset()->PrepareAsync()};
    co_await Wait::All(syntheses);
    // Music may have been stopped or switched off during any of the waits above, so this is asked
    // after the last one. The leases become members only together, once both clips are prepared.
    if (!IsStillWanted(version)) {
        co_return false;
    }
    _ambientLease = std::move(ambient);
    _musicLease = std::move(music);
    co_return true;
}

void MusicManager::PlayLoaded() {
    if (IsMusicActive() && HasLoadedMusic()) {
        // The volumes are set before playback starts, so that the loop that is not wanted begins
        // silent.
        SetMusicVolume();
        KeepPlaying(*_music, _musicLease);
        KeepPlaying(*_ambient, _ambientLease);
    }
}

// For a player volume of 0.5 and a track factor of 0.8, the audible loop gets 0.4 and the other 0.
float MusicManager::AmbientLevel() const {
    return _isAmbient ? MusicVolume() * _currentTrack->ambientVolume : 0.f;
}

float MusicManager::MusicLevel() const {
    return _isAmbient ? 0.f : MusicVolume() * _currentTrack->musicVolume;
}

} // namespace Corvel
