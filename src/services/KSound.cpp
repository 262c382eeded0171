/*
 * Plays clips by name through sound objects whose entries sit in one registry held by the engine's
 * state. Play reuses an entry or has AddSound build one, and the calls by name search the same
 * list. The KSound on a sound object applies the preference switches to the entry with its ID and
 * takes that object's entry out when destroyed. An entry can outlive its source, so Source() is
 * tested before an entry found in the list is used. A separate journal notes played names on
 * request.
 */
#include "services/KSound.h"

#include <algorithm>
#include <deque>
#include <iterator>

#include "platform/engine/Engine.h"
#include "platform/host/Host.h"
#include "platform/tween/Tween.h"
#include "services/KPreferences.h"

namespace {
// Kept in the engine's state under a type private to this file, so other code reaches the list
// through clips().
struct Registry {
    std::vector<KSound::Entry> clips;
};

// The object is named after the clip's own asset: the last part of its path.
std::string AssetName(const std::string& clipName) {
    const auto slash = clipName.rfind('/');
    return slash == std::string::npos ? clipName : clipName.substr(slash + 1);
}

// Gives the lowest free id from 1 up, and 0 as the last resort: with ids 0 and 2 held, n is 2 and
// the answer is 1. Ids are reused once their entry leaves the registry.
int32_t FreeId(const std::vector<KSound::Entry>& clips) {
    const auto n = static_cast<int32_t>(clips.size());
    for (int32_t i = 1; i <= n; ++i) {
        const bool held = std::any_of(clips.begin(), clips.end(), [i](const KSound::Entry& e) { return e->id == i; });
        if (!held) return i;
    }
    return 0;  // 1..n are all held, so 0 is not
}

template <class Fn> void ForEachNamed(const std::string& clipName, KSound::Entries which, Fn fn) {
    for (const KSound::Entry& e : KSound::clips()) {
        if (e->clipName != clipName) continue;
        if (AudioSource* s = e->Source()) fn(*s);
        // First means the first entry with the name even if its source is gone; then nothing is
        // done.
        if (which == KSound::Entries::First) return;
    }
}
}  // namespace

std::vector<KSound::Entry>& KSound::clips() { return Engine::Current().State<Registry>().clips; }

namespace {
struct PlayedJournal {
    bool on = false;
    std::deque<std::string> names;
};
}  // namespace

KSound::Entry KSound::Play(const std::string& clipName, const PlayOptions& options) {
    Entry entry;
    for (const Entry& e : clips()) {
        // An entry whose object went without telling the registry cannot play any more.
        AudioSource* s = e->Source();
        // With `unique` a playing entry is taken and started again. Without it, a play during
        // another one adds a second entry, which later plays reuse once it is idle.
        if (e->clipName == clipName && s && (options.unique || !s->IsPlaying())) {
            entry = e;
            break;
        }
    }
    if (!entry) {
        entry = AddSound(clipName, options.destroy, options.mixerGroup, options.music);
        AudioSource* s = entry->Source();
        // The option can switch looping on but not off: a source that already loops keeps doing
        // so.
        s->SetLoop(s->Loop() || options.loop);
    }
    // No null test is needed: a found entry was checked in the loop, and a new one has just
    // received its source.
    entry->Source()->Play();
    if (PlayedJournal& journal = Engine::Current().State<PlayedJournal>(); journal.on) {
        // Dropped before the push, so the journal never exceeds kPlayedKept.
        if (journal.names.size() >= kPlayedKept) journal.names.pop_front();
        journal.names.push_back(clipName);
    }
    return entry;
}

void KSound::RecordPlayed(bool on) {
    PlayedJournal& journal = Engine::Current().State<PlayedJournal>();
    journal.on = on;
    if (!on) journal.names.clear();
}

bool KSound::RecordingPlayed() { return Engine::Current().State<PlayedJournal>().on; }

std::vector<std::string> KSound::TakePlayed() {
    auto& names = Engine::Current().State<PlayedJournal>().names;
    std::vector<std::string> out(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
    // The strings were moved out, so what remains is cleared. Recording stays on or off as it was.
    names.clear();
    return out;
}

void KSound::Click() { Play(TAP_CLIP_NAME); }

void KSound::ClickBack() { Play(TAP_BACK_CLIP_NAME); }

KSound::Entry KSound::AddSound(const std::string& clipName, bool destroy, const std::string& audioMixerGroup,
                               bool music) {
    AudioDevice& device = Host::Audio();
    // A missing clip is logged once by the device; its entry stays silent.
    std::shared_ptr<const AudioClip> clip = device.LoadClip(clipName, music ? ClipLoad::Stream : ClipLoad::Memory);

    GameObject* obj = GameObject::Create(AssetName(clipName));
    auto* source = obj->AddComponent<SoundSource>(device.CreateSource());
    auto* sound = obj->AddComponent<KSound>();
    if (!audioMixerGroup.empty()) source->Audio().SetGroup(audioMixerGroup);
    source->Audio().SetClip(clip);

    auto& registry = clips();
    // The object and its entry must share this id, since ApplySwitch finds the entry by it. It is
    // chosen before the entry joins the list, so only earlier entries count as holders.
    sound->ID = FreeId(registry);
    auto entry = std::make_shared<KAudioSource>(clipName, clip, source, destroy, sound->ID, music, obj);
    registry.push_back(entry);

    // The switches and the survival are set up again when the component starts; doing it
    // now as well keeps a first play silent while the sound is off, and keeps a sound
    // started just before a scene change from being cut off by it.
    source->Audio().SetMute(!(music ? KPreferences::musicEnabled() : KPreferences::soundEnabled()).Value());
    Engine::Current().DontDestroyOnLoad(obj);
    return entry;
}

bool KSound::IsPlaying(const std::string& clipName) {
    return std::any_of(clips().begin(), clips().end(), [&](const Entry& e) {
        const AudioSource* s = e->Source();
        return e->clipName == clipName && s && s->IsPlaying();
    });
}

void KSound::Stop(const std::string& clipName, Entries which) {
    ForEachNamed(clipName, which, [](AudioSource& s) { s.Stop(); });
}

void KSound::Pause(const std::string& clipName, Entries which) {
    ForEachNamed(clipName, which, [](AudioSource& s) { s.Pause(); });
}

void KSound::VolumeFade(const std::string& clipName, float time, float start, float end) {
    Entry entry = FindKAudioSource(clipName);
    if (!entry) return;
    // The fade holds a reference to the source and tests it at each step, so destroying the object
    // midway leaves the remaining steps without effect.
    Ref<SoundSource> source = entry->source;
    Tween::To<float>([start] { return start; },
                     [source](float v) {
                         if (SoundSource* s = source.Get()) s->Audio().SetVolume(v);
                     },
                     end, time)
        .Ease(Ease::Linear);
}

// Stopped entries stay registered, ready for the next Play.
void KSound::StopAllSounds() {
    for (const Entry& e : clips())
        if (AudioSource* s = e->Source(); s && e->clipName != TAP_CLIP_NAME && !e->isMusic) s->Stop();
}

void KSound::PauseAllSounds() {
    for (const Entry& e : clips())
        if (AudioSource* s = e->Source(); s && e->clipName != TAP_CLIP_NAME && !e->isMusic) s->Pause();
}

void KSound::DestroyAllSounds() {
    // Collected first, because erasing from the registry while looping over it would invalidate
    // the loop. The copies also keep each entry alive after its erase, while its source and object
    // are still read.
    std::vector<Entry> doomed;
    for (const Entry& e : clips())
        if (e->destroy) doomed.push_back(e);
    for (const Entry& e : doomed) {
        std::erase(clips(), e);
        if (e->source) Destroy(e->obj.Get());
    }
}

// Returns the first entry even when its source is gone, and null when the name is unknown.
KSound::Entry KSound::FindKAudioSource(const std::string& clipName) {
    for (const Entry& e : clips())
        if (e->clipName == clipName) return e;
    return nullptr;
}

void KSound::Start() {
    // The handlers capture this, so AddTo ties each subscription to the component.
    KPreferences::soundEnabled().Subscribe([this](const bool& on) { ApplySwitch(false, on); }).AddTo(this);
    KPreferences::musicEnabled().Subscribe([this](const bool& on) { ApplySwitch(true, on); }).AddTo(this);
    Engine::Current().DontDestroyOnLoad(gameObject());
}

void KSound::ApplySwitch(bool isMusic, bool on) const {
    for (const Entry& e : clips()) {
        // Both switches reach each sound object; the isMusic test lets through only the one its
        // entry follows.
        if (e->id != ID || e->isMusic != isMusic) continue;
        if (AudioSource* s = e->Source()) s->SetMute(!on);
        return;
    }
}

void KSound::OnDestroy() {
    // Matched by object, not by ID: DestroyAllSounds has already erased its entries, and a new
    // sound may hold the freed id by now. Finding no entry is therefore normal.
    const ObjectId own = gameObject()->Id();
    auto& registry = clips();
    auto it = std::find_if(registry.begin(), registry.end(), [own](const Entry& e) { return e->obj.Id() == own; });
    if (it != registry.end()) registry.erase(it);
}
