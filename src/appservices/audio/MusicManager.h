#pragma once

#include "appservices/audio/AudioClipsProvider.h"
#include "core/async/AsyncWatcher.h"
#include "core/services/CachedService.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Fields.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Corvel {

class SettingsController;

/// `None` asks for whichever loop is not wanted now.
enum class MusicType { None, Ambient, Music };

/// A menu loop and a match loop that always play together, each with its factor on the player's music volume.
struct MusicTrack {
    AssetReference ambient;
    AssetReference music;
    float ambientVolume = 1.f;
    float musicVolume = 1.f;
    CORVEL_FIELDS(ambient, music, ambientVolume, musicVolume)
};

struct MusicPlaylist {
    /// Stands in for a track that does not load.
    MusicTrack DefaultTrack;
    std::vector<MusicTrack> MusicTracks;
    std::vector<MusicTrack> RemoteMusicTracks;
    CORVEL_FIELDS(DefaultTrack, MusicTracks, RemoteMusicTracks)
};

/// Plays the background music. Both loops of a track run all the time, so that going into a match is a cross-fade.
class MusicManager final : public Component, public IService {
public:
    static constexpr float RemoteTrackTimeout = 3.f;

    /// With the playlist of assets/config/music.json.
    MusicManager();
    explicit MusicManager(MusicPlaylist playlist);

    void OnServiceInitialize() override;

    bool IsMusicActive() const;
    float MusicVolume() const;
    bool HasLoadedMusic() const { return _ambientLease.IsValid() && _musicLease.IsValid(); }
    const AudioSource& AmbientSource() const { return *_ambient; }
    const AudioSource& MusicSource() const { return *_music; }

    /// These apply the player's setting after it has changed.
    void SetMusic();
    void SetMusicVolume();

    void PlayMusic();
    void SwitchMusic(float duration, MusicType musicType);
    void StopMusic();

private:
    void OnRelease() override;

    void PickTrack();
    void BeginLoad();
    Task<> LoadAsync(int version, CancellationToken token);
    Task<bool> TryLoadTrackAsync(int version, float timeout, CancellationToken token);
    bool IsStillWanted(int version) const { return version == _musicLoadVersion && IsMusicActive(); }
    void PlayLoaded();
    float AmbientLevel() const;
    float MusicLevel() const;

    MusicPlaylist _playlist;
    CachedService<SettingsController> _settingsController;
    CachedService<AudioClipsProvider> _audioClipsProvider;
    AsyncWatcher _musicLoadWatcher;
    const MusicTrack* _currentTrack = nullptr;
    Ref<AudioSource> _ambient = MakeRef<AudioSource>();
    Ref<AudioSource> _music = MakeRef<AudioSource>();
    AssetLease<AudioClip> _ambientLease;
    AssetLease<AudioClip> _musicLease;
    Tween _crossFade;
    /// Rises with every load and every stop, so that an overtaken load keeps nothing.
    int _musicLoadVersion = 0;
    bool _isMusicLoading = false;
    bool _isAmbient = true;
    bool _isRemoteMusic = false;
};

} // namespace Corvel
