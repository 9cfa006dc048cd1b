/*
 * Plays sounds by name from a bank that reads its recipes in its constructor, one clip for each
 * name. Play drops a request that comes too soon, makes room among the sound's instances, and then
 * starts a new source on the shared clip. The bank keeps those sources listed, which is how
 * stopping, pausing and volume changes reach sounds that already play. Ended ones stay listed
 * until a later Play sweeps them out, so code that walks the instances must expect them.
 */
#include "engine/audio/Sounds.h"

#include "engine/audio/AudioDevice.h"
#include "engine/data/JsonSerializer.h"
#include "engine/math/Random.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <thread>

namespace Corvel {

namespace {

constexpr std::string_view EffectsFolder = "sounds/effects/";

struct NamedSound {
    SoundRecipe recipe;
    Ref<AudioClip> clip;
    // Oldest first, as Play appends. MakeRoom takes from the front, and IsTooSoon looks at the
    // back.
    std::vector<Ref<AudioSource>> instances;
    std::optional<float> lastPlayTime;
};

class SoundBank {
public:
    SoundBank() {
        for (const auto& file : Files::List(Paths::Asset(EffectsFolder), ".json")) {
            const std::string asset = std::string(EffectsFolder) + file.filename().string();
            // Its sounds are silence; the others play.
            std::map<std::string, SoundRecipe> recipes;
            try {
                recipes = JsonSerializer::LoadAsset<std::map<std::string, SoundRecipe>>(asset);
            } catch (const JsonError& failure) {
                Log::Warning(
                    fmt::format("The sounds of {} are silent, as it cannot be read: {}", asset, failure.what()));
            }
            for (const auto& [name, recipe] : recipes) {
                Add(name, recipe);
            }
        }
    }

    NamedSound* Find(std::string_view name) {
        const auto found = sounds.find(name);
        return found == sounds.end() ? nullptr : &found->second;
    }

    template <typename Action>
    void ForEachInstance(Action action) {
        for (auto& [name, sound] : sounds) {
            for (const Ref<AudioSource>& source : sound.instances) {
                action(*source);
            }
        }
    }

    // The product is clamped by the source and not here: 0.5 and 0.5 give 0.25, while 2 and 0.8
    // give 1.6 and count as 1.
    float Volume() const { return masterVolume * globalVolume; }

    void ApplyVolume() {
        ForEachInstance([&](AudioSource& source) { source.SetGroupVolume(Volume()); });
    }

    // The transparent comparison lets Find search by a string_view without building a string.
    // Entries are added only during construction and stay where they are, so pointers from Find
    // and the views from Names hold as long as the bank does.
    std::map<std::string, NamedSound, std::less<>> sounds;
    float masterVolume = 1.f;
    float globalVolume = 1.f;
    /// Last, so that it has ended before the clips go.
    std::jthread preloader;

private:
    void Add(const std::string& name, const SoundRecipe& recipe) {
        try {
            // The clip's constructor throws for a faulty recipe before anything is added, so that
            // name stays unknown to Find. Of two recipes with one name, the first to be read is
            // kept.
            if (!sounds.emplace(name, NamedSound{recipe, MakeRef<AudioClip>(recipe)}).second) {
                Log::Error(fmt::format("The sound \"{}\" has two recipes", name));
            }
        } catch (const std::invalid_argument& fault) {
            Log::Error(fmt::format("The recipe of the sound \"{}\" is faulty: {}", name, fault.what()));
        }
    }
};

SoundBank& Bank() {
    return Engine::UntilShutdown<SoundBank>();
}

bool HasEnded(const Ref<AudioSource>& source) {
    return !source->IsPlaying();
}

/// Each sound lets go of its instances that have ended, so that a sound played once in a while holds none between.
void MakeRoom(NamedSound& sound) {
    for (auto& [name, other] : Bank().sounds) {
        std::erase_if(other.instances, HasEnded);
    }
    // The sweep above leaves only instances that still play, paused and fading ones included. With
    // a limit of 4 and four playing, the oldest is stopped and three remain for the new one to
    // join. A limit below 1 counts as 1.
    if (std::ssize(sound.instances) >= std::max(sound.recipe.MaxInstances, 1)) {
        sound.instances.front()->Stop();
        sound.instances.erase(sound.instances.begin());
    }
}

/// A sound that was stopped since is never too soon: a loop may be stopped and started again within a frame.
bool IsTooSoon(const NamedSound& sound) {
    // With an interval of 0.03, a request 0.02 seconds after the last is dropped if the newest
    // instance still plays, and one after 0.04 is not.
    return sound.lastPlayTime && Time::UnscaledNow() - *sound.lastPlayTime < sound.recipe.MinInterval &&
           !sound.instances.empty() && sound.instances.back()->IsPlaying() && !sound.instances.back()->IsStopping();
}

} // namespace

Ref<AudioSource> Sounds::Play(std::string_view name, float volume) {
    NamedSound* sound = Bank().Find(name);
    if (!sound) {
        Log::Error(fmt::format("No sound is named \"{}\"", name));
        return nullptr;
    }
    // Asked before MakeRoom, so that a dropped request does not cost an older instance its place.
    if (IsTooSoon(*sound)) {
        return nullptr;
    }
    MakeRoom(*sound);
    // Dropped requests do not move this time. Otherwise a steady stream of them would keep the
    // sound from ever playing again.
    sound->lastPlayTime = Time::UnscaledNow();

    // A detune of 1 gives a pitch factor between about 0.944 and 1.059.
    const float detune = Random::Cosmetic().Range(-sound->recipe.Detune, sound->recipe.Detune);
    const Ref<AudioSource> source = sound->instances.emplace_back(MakeRef<AudioSource>());
    source->SetClip(sound->clip);
    source->SetVolume(volume);
    source->SetGroupVolume(Bank().Volume());
    source->SetPitch(PitchOfSemitones(detune));
    // Has to follow SetClip, as it does nothing without a clip. The channel starts only in the
    // mixer's next update, so the caller can still call FadeIn or change the pitch of what is
    // returned.
    source->Play();
    return source;
}

bool Sounds::IsPlaying(std::string_view name) {
    const NamedSound* sound = Bank().Find(name);
    return sound && std::ranges::any_of(sound->instances, [](const auto& source) { return source->IsPlaying(); });
}

void Sounds::Stop(std::string_view name, float fadeOutSeconds) {
    if (const NamedSound* sound = Bank().Find(name)) {
        for (const Ref<AudioSource>& source : sound->instances) {
            source->Stop(fadeOutSeconds);
        }
    }
}

void Sounds::StopAll() {
    Bank().ForEachInstance([](AudioSource& source) { source.Stop(); });
}

void Sounds::PauseAll() {
    Bank().ForEachInstance([](AudioSource& source) { source.SetPaused(true); });
}

void Sounds::ResumeAll() {
    // This also resumes a source that its caller had paused alone, as nothing records who paused
    // it.
    Bank().ForEachInstance([](AudioSource& source) { source.SetPaused(false); });
}

void Sounds::SetMasterVolume(float volume) {
    Bank().masterVolume = volume;
    Bank().ApplyVolume();
}

void Sounds::SetGlobalVolume(float volume) {
    Bank().globalVolume = volume;
    Bank().ApplyVolume();
}

void Sounds::Preload(std::string_view name) {
    if (const NamedSound* sound = Bank().Find(name); sound && AudioDevice::IsOpen()) {
        sound->clip->Buffer();
    }
}

void Sounds::PreloadAll() {
    SoundBank& bank = Bank();
    // The thread stays joinable after its work is done, so a second call does nothing.
    if (!AudioDevice::IsOpen() || bank.preloader.joinable()) {
        return;
    }
    // Plain pointers are enough: the bank holds the clips, and its thread is joined before they
    // go.
    std::vector<const AudioClip*> clips;
    for (const auto& [name, sound] : bank.sounds) {
        clips.push_back(sound.clip.Get());
    }
    bank.preloader = std::jthread([clips = std::move(clips)](const std::stop_token& stop) {
        // The stop request is looked at between clips, so shutting down waits for one rendering at
        // most.
        for (size_t index = 0; index < clips.size() && !stop.stop_requested(); ++index) {
            // Only the samples are made here. Buffer calls the audio library and fills a member
            // without a lock, so it is left to the first play.
            clips[index]->Samples();
        }
    });
}

std::vector<std::string_view> Sounds::Names() {
    std::vector<std::string_view> names;
    for (const auto& [name, sound] : Bank().sounds) {
        names.emplace_back(name);
    }
    return names;
}

Ref<AudioClip> Sounds::Clip(std::string_view name) {
    const NamedSound* sound = Bank().Find(name);
    return sound ? sound->clip : nullptr;
}

} // namespace Corvel
