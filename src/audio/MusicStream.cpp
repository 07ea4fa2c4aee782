// A stream on the mixer: byte positions of its own 16-bit PCM, speed relative to its own rate.
#include "audio/MusicStream.h"

#include "audio/ChannelMath.h"
#include "audio/Mixer.h"
#include "audio/SoundSystem.h"

namespace quintora {
namespace {

// Plays one file through a mixer stream handle, converting fractions to byte offsets and speed
// factors to sample rates. The constructor opens the stream, and the other methods look up
// activeMixer() again on each call because it can be null. Volume, speed, pan and loop are
// answered from members, whereas position and time are computed from the mixer's current byte
// position.
constexpr int kLoadedVolume = 192;

}  // namespace

MusicStream::MusicStream(const std::string& path) : SoundChannel(path) {
    printLine("Loading %s\n", path);
    Mixer* mixer = activeMixer();
    handle_ = mixer != nullptr ? mixer->createStream(path) : 0;
    if (handle_ != 0) {
        mixer->setVolume(handle_, kLoadedVolume);
    } else {
        printLine("Error: Loading %s\n", path);
    }
}

MusicStream::~MusicStream() {
    printLine("%s", "mstream cleanup\n");
    // The mixer is looked up again here instead of being kept from construction; with none active,
    // or with handle 0, there is nothing to release. Stopping comes before freeing.
    if (handle_ != 0 && activeMixer() != nullptr) {
        activeMixer()->stop(handle_);
        activeMixer()->free(handle_);
    }
}

bool MusicStream::IsLoaded() {
    return handle_ != 0;
}

bool MusicStream::Play(bool play) {
    Mixer* mixer = activeMixer();
    if (mixer == nullptr) return !play;
    // A stopped stream is started without the restart flag, unlike a module, so it does not go
    // back to its beginning by itself. Pausing it reports success without a mixer call.
    if (mixer->state(handle_) == Mixer::State::Stopped) return play ? mixer->play(handle_, false) : true;
    return play ? mixer->play(handle_, false) : mixer->pause(handle_);
}

bool MusicStream::IsPlaying() {
    return activeMixer() != nullptr && activeMixer()->state(handle_) == Mixer::State::Playing;
}

bool MusicStream::Stop() {
    return activeMixer() != nullptr && activeMixer()->stop(handle_);
}

bool MusicStream::SetVolume(float factor) {
    // Checked before the store, so a stream that did not load keeps its old volume_; SetLoop and
    // SetPan store their value regardless.
    if (handle_ == 0 || activeMixer() == nullptr) return false;
    volume_ = factor;
    return activeMixer()->setVolume(handle_, mixerVolume(factor));
}

float MusicStream::GetVolume() {
    return volume_;
}

bool MusicStream::SetSpeed(float factor) {
    if (handle_ == 0 || activeMixer() == nullptr) return false;
    speed_ = factor;
    const auto info = activeMixer()->channelInfo(handle_);
    if (!info) return false;
    // The factor scales the stream's own rate: 22,050 Hz at 2.0 asks for 44,100. If channelInfo
    // gives nothing, speed_ has already changed although the call fails.
    return activeMixer()->setFrequency(handle_, static_cast<int>(std::trunc(info->frequency * factor)));
}

float MusicStream::GetSpeed() {
    return speed_;
}

bool MusicStream::SetPosition(float fraction) {
    Mixer* mixer = activeMixer();
    if (mixer == nullptr) return false;
    const auto length = mixer->length(handle_);
    if (!length) return false;
    // The product is taken in double because a float cannot hold every byte count above
    // 16,777,216. A length of 10,000,000 at 0.25 seeks to byte 2,500,000.
    return mixer->setPosition(handle_, static_cast<std::uint64_t>(static_cast<double>(*length) * fraction));
}

float MusicStream::GetPosition() {
    Mixer* mixer = activeMixer();
    if (handle_ == 0 || mixer == nullptr) return 0.0f;
    return fractionOf(mixer->position(handle_).value_or(0), mixer->length(handle_).value_or(0));
}

float MusicStream::GetTime() {
    Mixer* mixer = activeMixer();
    if (mixer == nullptr) return 0.0f;
    // The mixer converts the bytes, so part seconds survive here, unlike in MusicModule. A missing
    // position counts as byte 0.
    const auto seconds = mixer->bytesToSeconds(handle_, mixer->position(handle_).value_or(0));
    return static_cast<float>(seconds.value_or(0.0));
}

bool MusicStream::SetLoop(bool on) {
    loop_ = on;
    return activeMixer() != nullptr && activeMixer()->setLoop(handle_, on);
}

bool MusicStream::GetLoop() {
    return loop_;
}

bool MusicStream::SetPan(float pan) {
    pan_ = rememberedPan(pan);
    return activeMixer() != nullptr && activeMixer()->setPan(handle_, mixerPan(pan_));
}

float MusicStream::GetPan() {
    // The result is on another scale than SetPan's argument: a stored 50 reads back as 64.0.
    return static_cast<float>(pan_) * 1.28f;
}

}  // namespace quintora
