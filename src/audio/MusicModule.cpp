// A module on the mixer: positions by order, whole seconds, speed as a multiple of 44,100 Hz.
#include "audio/MusicModule.h"

#include "audio/ChannelMath.h"
#include "audio/Mixer.h"
#include "audio/SoundSystem.h"

namespace quintora {
namespace {

// Wraps one mixer handle for a tracker module and turns the caller's fractions and factors into
// mixer units. The constructor obtains the handle, and later calls pass it to whatever
// activeMixer() returns at that moment, so each copes with a null mixer. Volume and position are
// read back from the mixer, while speed and loop are answered from members holding the last
// request.
constexpr int kLoadedVolume = 192;
// 44,100 frames of two channels at two bytes each make 176,400 bytes per second, the divisor in
// GetTime.
constexpr std::uint64_t kBytesPerSecond = 44100 * 2 * 2;

}  // namespace

MusicModule::MusicModule(const std::string& path) : SoundChannel(path) {
    printLine("Loading %s\n", path);
    Mixer* mixer = activeMixer();
    // Handle 0 means not loaded; it is assigned nowhere else, so IsLoaded gives the same answer
    // for the object's whole life.
    handle_ = mixer != nullptr ? mixer->loadModule(path) : 0;
    if (handle_ != 0) {
        mixer->setVolume(handle_, kLoadedVolume);
    } else {
        printLine("Error: Loading %s\n", path);
    }
}

MusicModule::~MusicModule() {
    printLine("%s", "music cleanup\n");
    if (handle_ != 0 && activeMixer() != nullptr) {
        activeMixer()->stop(handle_);
        activeMixer()->free(handle_);
    }
}

bool MusicModule::IsLoaded() {
    return handle_ != 0;
}

bool MusicModule::Play(bool play) {
    Mixer* mixer = activeMixer();
    // Without a mixer nothing can sound, so a pause counts as done and a start as failed. Pausing
    // a stopped module likewise succeeds without a mixer call.
    if (mixer == nullptr) return !play;
    if (mixer->state(handle_) == Mixer::State::Stopped) {
        // A module that has played to its end starts again from its first order.
        return play ? mixer->play(handle_, true) : true;
    }
    return play ? mixer->play(handle_, false) : mixer->pause(handle_);
}

bool MusicModule::IsPlaying() {
    return activeMixer() != nullptr && activeMixer()->state(handle_) == Mixer::State::Playing;
}

bool MusicModule::Stop() {
    return activeMixer() != nullptr && activeMixer()->stop(handle_);
}

bool MusicModule::SetVolume(float factor) {
    return activeMixer() != nullptr && activeMixer()->setVolume(handle_, mixerVolume(factor));
}

float MusicModule::GetVolume() {
    const auto volume = activeMixer() != nullptr ? activeMixer()->volume(handle_) : std::nullopt;
    return static_cast<float>(volume.value_or(Mixer::kMaxVolume)) / Mixer::kMaxVolume;
}

bool MusicModule::SetSpeed(float factor) {
    // Stored before the mixer is asked, so GetSpeed reports the last request even when this
    // returns false.
    speed_ = factor;
    return activeMixer() != nullptr &&
           activeMixer()->setFrequency(handle_, static_cast<int>(std::trunc(factor * Mixer::kRate)));
}

float MusicModule::GetSpeed() {
    return speed_;
}

bool MusicModule::SetPosition(float fraction) {
    Mixer* mixer = activeMixer();
    if (mixer == nullptr) return false;
    const auto orders = mixer->moduleOrders(handle_);
    if (!orders) return false;
    // Truncation picks the order containing the fraction: with 10 orders, 0.37 gives 3.7 and seeks
    // to order 3, which GetPosition then reports as 0.3.
    return mixer->seekOrder(handle_, static_cast<int>(std::trunc(static_cast<float>(*orders) * fraction)));
}

float MusicModule::GetPosition() {
    Mixer* mixer = activeMixer();
    if (mixer == nullptr) return 0.0f;
    const auto orders = mixer->moduleOrders(handle_);
    const auto order = mixer->moduleOrderPosition(handle_);
    // Covers a missing answer as well as a count of zero, which would otherwise be the divisor
    // below.
    if (!orders || !order || *orders <= 0) return 0.0f;
    return static_cast<float>(*order) / static_cast<float>(*orders);
}

float MusicModule::GetTime() {
    const auto bytes = activeMixer() != nullptr ? activeMixer()->position(handle_) : std::nullopt;
    // The division is done in integers before the cast, which drops the part second: 441,000 bytes
    // are 2.5 seconds and return 2.0.
    return static_cast<float>(bytes.value_or(0) / kBytesPerSecond);
}

bool MusicModule::SetLoop(bool on) {
    loop_ = on;
    return activeMixer() != nullptr && activeMixer()->setLoop(handle_, on);
}

bool MusicModule::GetLoop() {
    return loop_;
}

bool MusicModule::SetPan(float) {
    return true;
}

float MusicModule::GetPan() {
    return 0.0f;
}

}  // namespace quintora
