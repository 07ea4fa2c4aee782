// A sample on the mixer: each Play(true) takes a fresh playback channel while fewer than four sound, and
// the attribute calls follow the most recent one.
#include "audio/SoundSample.h"

#include "audio/ChannelMath.h"
#include "audio/Mixer.h"
#include "audio/SampleData.h"
#include "audio/SoundSystem.h"

namespace quintora {

// Plays one decoded effect through two kinds of mixer handle: handle_ for the sample itself and
// channel_ for its latest playback. This constructor decodes the file only when a mixer exists,
// then delegates to the one that registers the data. Play chooses channel_, and the setters,
// position and time work on it, so volume and speed changes are refused while it is 0. Stop and
// the destructor go through handle_ instead and reach the older playbacks too.
SoundSample::SoundSample(const std::string& path)
    : SoundSample(path, activeMixer() != nullptr ? SampleData::load(path) : nullptr) {}

// Takes data that was already decoded, as SfxCache does after its check, so the file is not read
// twice. Null data means the decoding failed.
SoundSample::SoundSample(const std::string& path, std::shared_ptr<const SampleData> decoded)
    : SoundChannel(path) {
    Mixer* mixer = activeMixer();
    handle_ = mixer != nullptr ? mixer->loadSample(std::move(decoded), kMaxPlaybacks) : 0;
    // The defaults are requested only for a valid handle. They fill the members that GetVolume and
    // GetPan return, so both have an answer before any setter runs.
    const auto info = handle_ != 0 ? mixer->sampleInfo(handle_) : std::nullopt;
    if (info) {
        volume_ = static_cast<float>(info->volume);
        pan_ = info->pan;
    } else {
        printLine("Error: %s\n", path);
    }
}

SoundSample::~SoundSample() {
    printLine("%s", "sfx cleanup\n");
    if (handle_ != 0 && activeMixer() != nullptr) {
        // Stops all playbacks of the sample, not just the one in channel_, before the sample is
        // freed.
        activeMixer()->sampleStop(handle_);
        activeMixer()->free(handle_);
    }
}

bool SoundSample::IsLoaded() {
    return handle_ != 0;
}

bool SoundSample::Play(bool play) {
    Mixer* mixer = activeMixer();
    if (handle_ == 0 || mixer == nullptr) return false;
    // A latest playback that has stopped is reused instead of taking another channel, even if
    // older ones still sound.
    if (channel_ != 0 && mixer->state(channel_) == Mixer::State::Stopped) {
        return play ? mixer->play(channel_, false) : true;
    }
    // Pauses the latest playback alone; earlier ones play on.
    if (!play) return mixer->pause(channel_);
    // Overwriting channel_ lets the previous playback continue, but the setters no longer reach
    // it. With four still sounding, a fifth request gets 0 here and takes the branch below.
    channel_ = mixer->sampleChannel(handle_);
    if (channel_ == 0) {
        // All four playbacks are busy: the request that follows them plays alone from the start.
        mixer->sampleStop(handle_);
        channel_ = mixer->sampleChannel(handle_);
        mixer->setPosition(channel_, 0);
    }
    return mixer->play(channel_, false);
}

bool SoundSample::IsPlaying() {
    // Can be false while an older playback is still heard.
    return activeMixer() != nullptr && activeMixer()->state(channel_) == Mixer::State::Playing;
}

bool SoundSample::Stop() {
    return activeMixer() != nullptr && activeMixer()->sampleStop(handle_);
}

bool SoundSample::SetVolume(float factor) {
    // Refused before the store, so GetVolume keeps its earlier value when no playback has been
    // chosen yet.
    if (channel_ == 0 || activeMixer() == nullptr) return false;
    volume_ = factor;
    return activeMixer()->setVolume(channel_, mixerVolume(factor));
}

float SoundSample::GetVolume() {
    return volume_;
}

bool SoundSample::SetSpeed(float factor) {
    if (channel_ == 0 || activeMixer() == nullptr) return false;
    speed_ = factor;
    // The playback's own rate: asking the sample's defaults through a channel handle could never work.
    const auto info = activeMixer()->channelInfo(channel_);
    if (!info) return false;
    return activeMixer()->setFrequency(channel_, static_cast<int>(std::trunc(info->frequency * factor)));
}

float SoundSample::GetSpeed() {
    return speed_;
}

bool SoundSample::SetPosition(float fraction) {
    Mixer* mixer = activeMixer();
    if (mixer == nullptr) return false;
    const auto length = mixer->length(channel_);
    if (!length) return false;
    // PlaySfx calls this with 0.0 before Play, so it rewinds the playback of the previous request,
    // not the one about to start.
    return mixer->setPosition(channel_, static_cast<std::uint64_t>(static_cast<double>(*length) * fraction));
}

float SoundSample::GetPosition() {
    Mixer* mixer = activeMixer();
    if (channel_ == 0 || mixer == nullptr) return 0.0f;
    return fractionOf(mixer->position(channel_).value_or(0), mixer->length(channel_).value_or(0));
}

float SoundSample::GetTime() {
    Mixer* mixer = activeMixer();
    if (mixer == nullptr) return 0.0f;
    // Position and conversion both of the playback; the sample itself has no position.
    const auto seconds = mixer->bytesToSeconds(channel_, mixer->position(channel_).value_or(0));
    return static_cast<float>(seconds.value_or(0.0));
}

bool SoundSample::SetLoop(bool on) {
    // Remembered even when the mixer call fails; SfxCache sets it right after loading, before any
    // playback exists.
    loop_ = on;
    return activeMixer() != nullptr && activeMixer()->setLoop(channel_, on);
}

bool SoundSample::GetLoop() {
    return loop_;
}

bool SoundSample::SetPan(float pan) {
    pan_ = rememberedPan(pan);
    return activeMixer() != nullptr && activeMixer()->setPan(channel_, mixerPan(pan_));
}

float SoundSample::GetPan() {
    return static_cast<float>(pan_) * 1.28f;
}

}  // namespace quintora
