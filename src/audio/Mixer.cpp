// The mixer's channel table and its operations; the mix itself sums the playing voices and clips.
#include "audio/Mixer.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "audio/AudioDevice.h"
#include "audio/DecodeWorker.h"
#include "audio/ModuleSource.h"
#include "audio/SampleData.h"
#include "audio/StreamFeed.h"
#include "audio/Voice.h"

namespace quintora {
namespace {

// Keeps every sample within [-1, 1]. Four at a time, so that the compiler makes vector code of it.
void clip(float* out, std::size_t count) {
    // Whole groups of four come first and the rest singly: 10 samples are two groups and a tail of
    // two.
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        out[i + 1] = std::clamp(out[i + 1], -1.0f, 1.0f);
        out[i + 2] = std::clamp(out[i + 2], -1.0f, 1.0f);
        out[i + 3] = std::clamp(out[i + 3], -1.0f, 1.0f);
    }
    for (; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Positions count 16-bit samples, two bytes per channel: 2 for a mono frame, 4 for a stereo one.
std::uint64_t frameBytes(const Voice& voice) {
    return static_cast<std::uint64_t>(voice.source().channels()) * 2;
}

}  // namespace

// A steady clock does not jump when the system time is set, so the time since a block was taken
// stays meaningful.
Mixer::Mixer()
    : clock_([] {
          return std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      }) {}

Mixer::~Mixer() {
    // The callback and the worker go first: both reach into the channel table.
    device_.reset();
    // After the device, because a callback that found worker_ already null would decode files
    // itself.
    worker_.reset();
}

std::unique_ptr<Mixer> Mixer::createOffline() {
    return std::unique_ptr<Mixer>(new Mixer);
}

std::unique_ptr<Mixer> Mixer::openDevice() {
    // The worker and the device keep plain pointers or references to this mixer. It lives on the
    // heap, so handing the unique_ptr to the caller does not move it.
    auto mixer = std::unique_ptr<Mixer>(new Mixer);
    Mixer* self = mixer.get();
    mixer->worker_ = std::make_unique<DecodeWorker>([self] { return self->decodeAll(); });
    // Opened after the worker exists, since the device plays at once and mixForOutput() tests
    // worker_ without the lock. If it fails, destroying the mixer stops and joins the worker.
    mixer->device_ = AudioDevice::open(*mixer);
    if (!mixer->device_) return nullptr;
    return mixer;
}

void Mixer::render(float* out, std::size_t frames) {
    // Before the lock, as decodeAll() takes the same mutex, which is not recursive.
    decodeAll();
    std::lock_guard lock(mutex_);
    mixLocked(out, frames);
}

void Mixer::mixLocked(float* out, std::size_t frames) {
    // Voices add to what is in the buffer, so it has to start silent. Clipping waits until the
    // whole sum is there: 0.8 and 0.7 make 1.5 and come out as 1.0, but with a third voice at -0.6
    // the sum is 0.9 and stays untouched.
    std::fill_n(out, frames * 2, 0.0f);
    for (auto& [handle, voice] : voices_) voice->mixInto(out, frames);
    clip(out, frames * 2);
}

void Mixer::mixForOutput(float* out, std::size_t frames) {
    // Without a worker (an offline mixer fed as a device would be) nothing else tops up the rings.
    if (!worker_) decodeAll();
    std::lock_guard lock(mutex_);
    // The moment and the records belong together: playingStep() counts from here, and what was
    // recorded for the previous block is dropped before new steps are noted, all under one lock.
    blockTakenAt_ = clock_();
    for (auto& [handle, voice] : voices_) voice->forgetShown();
    // A block of 3072 frames runs as six steps, one of 1000 as 512 and 488. The offset is doubled
    // because each frame holds two floats.
    for (std::size_t done = 0, step = 0; done < frames; done += kBufferFrames, ++step) {
        const std::size_t count = std::min<std::size_t>(kBufferFrames, frames - done);
        mixLocked(out + done * 2, count);
        for (auto& [handle, voice] : voices_) voice->recordShown(step);
    }
}

void Mixer::setOutputClock(std::function<std::int64_t()> micros) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(micros);
}

// One step lasts 512 / 44100 s, about 11.6 ms. With 25,000 microseconds elapsed, 25,000 x 44,100 /
// 512,000,000 is 2.15, so step 2 is playing. A clock reading before the block's start counts as
// step 0. The result has no upper bound here. The caller holds the lock.
std::size_t Mixer::playingStep() const {
    const std::int64_t elapsed = std::max<std::int64_t>(clock_() - blockTakenAt_, 0);
    return static_cast<std::size_t>(elapsed * kRate / (std::int64_t{kBufferFrames} * 1000000));
}

Mixer::State Mixer::shownState(const Voice& voice) const {
    // Null means that nothing is recorded for this voice, as after a command on it, and then the
    // live state answers.
    const Voice::Shown* shown = voice.shown(playingStep());
    return shown != nullptr ? shown->state : voice.state;
}

std::uint64_t Mixer::shownFrame(const Voice& voice) const {
    const Voice::Shown* shown = voice.shown(playingStep());
    return shown != nullptr ? shown->frame : voice.framePosition();
}

bool Mixer::decodeAll() {
    std::vector<std::shared_ptr<StreamFeed>> feeds;
    // Closed feeds leave the list under the lock but are destroyed after it: closing a decoder is file
    // work the audio callback must not wait for.
    std::vector<std::shared_ptr<StreamFeed>> finished;
    bool streamPlaying = false;
    {
        std::lock_guard lock(mutex_);
        // Looks for a playing stream among the voices, while the decoding below covers each open
        // feed, so a stream that is stopped or paused has its ring filled too.
        for (const auto& [handle, voice] : voices_) {
            if (voice->state == State::Playing &&
                dynamic_cast<const StreamSource*>(&voice->source()) != nullptr)
                streamPlaying = true;
        }
        // Open feeds are moved to the front; the closed ones behind `open` go to `finished` and
        // are then erased from the list.
        const auto open =
            std::partition(feeds_.begin(), feeds_.end(),
                           [](const std::shared_ptr<StreamFeed>& feed) { return !feed->closed(); });
        finished.assign(std::make_move_iterator(open), std::make_move_iterator(feeds_.end()));
        feeds_.erase(open, feeds_.end());
        // The copied pointers keep each feed alive while it is decoded without the lock, even if
        // its voice is freed meanwhile.
        feeds = feeds_;
    }
    for (auto& feed : feeds) {
        // decodeAhead() gets the mutex to lock for itself, so it must not be held here. The loop
        // goes on until the feed reports no more work.
        while (feed->decodeAhead(mutex_)) {
        }
    }
    return streamPlaying;
}

void Mixer::wakeWorker() {
    if (worker_) worker_->wake();
}

// The caller holds the lock. Voices and samples draw from the same counter, so one number does not
// name both, which free() relies on when it looks among the samples first.
Mixer::Handle Mixer::addVoice(std::unique_ptr<Voice> voice) {
    const Handle handle = nextHandle_++;
    voices_.emplace(handle, std::move(voice));
    return handle;
}

Voice* Mixer::findVoice(Handle h) const {
    const auto it = voices_.find(h);
    return it == voices_.end() ? nullptr : it->second.get();
}

Mixer::Handle Mixer::loadModule(const std::string& path) {
    std::unique_ptr<ModuleSource> source;
    try {
        source = ModuleSource::load(path);
    } catch (const std::exception&) {
        return 0;  // out of memory for the file: it does not load
    }
    if (!source) return 0;
    // The file is loaded and the voice built before the lock is taken, so the callback does not
    // wait for either. The 0 says that the voice belongs to no sample, which lets free() accept
    // its handle.
    auto voice = std::make_unique<Voice>(std::move(source), 0);
    voice->loop = true;
    std::lock_guard lock(mutex_);
    return addVoice(std::move(voice));
}

Mixer::Handle Mixer::createStream(const std::string& path) {
    auto decoder = StreamDecoder::open(path);
    if (!decoder) return 0;
    std::shared_ptr<StreamFeed> feed;
    try {
        feed = std::make_shared<StreamFeed>(std::move(decoder));
    } catch (const std::exception&) {
        return 0;
    }
    auto voice = std::make_unique<Voice>(std::make_unique<StreamSource>(feed), 0);
    voice->loop = true;
    Handle handle = 0;
    {
        std::lock_guard lock(mutex_);
        // The feed and its voice are added under one lock, so a worker pass sees both or neither.
        // The voice's source was given the feed before it is moved away here.
        feeds_.push_back(std::move(feed));
        handle = addVoice(std::move(voice));
    }
    // The worker may be asleep without a limit when no stream plays; this has it fill the new ring
    // before play() is called.
    wakeWorker();
    return handle;
}

Mixer::Handle Mixer::loadSample(const std::string& path, int maxPlaybacks) {
    return loadSample(SampleData::load(path), maxPlaybacks);
}

Mixer::Handle Mixer::loadSample(std::shared_ptr<const SampleData> data, int maxPlaybacks) {
    // Also catches the null that the overload above passes on when a file does not decode.
    if (!data || maxPlaybacks < 1) return 0;
    std::lock_guard lock(mutex_);
    const Handle handle = nextHandle_++;
    samples_.emplace(handle, SampleEntry{std::move(data), maxPlaybacks, {}});
    return handle;
}

bool Mixer::free(Handle h) {
    // Destroyed after the lock is released: a module or a decoder is closed with them.
    std::vector<std::unique_ptr<Voice>> freed;
    // Both holders are declared before the lock guard. Locals are destroyed in reverse order, so
    // the mutex is released first and the contents go afterwards; moving the guard above them
    // would destroy voices under the lock.
    std::shared_ptr<const SampleData> freedData;
    std::lock_guard lock(mutex_);
    if (const auto sample = samples_.find(h); sample != samples_.end()) {
        for (Handle playback : sample->second.playbacks) freed.push_back(takeVoice(playback));
        freedData = std::move(sample->second.data);
        samples_.erase(sample);
        return true;
    }
    const Voice* voice = findVoice(h);
    // A playback belongs to its sample and goes with it.
    if (voice == nullptr || voice->sample() != 0) return false;
    freed.push_back(takeVoice(h));
    return true;
}

std::unique_ptr<Voice> Mixer::takeVoice(Handle h) {
    auto node = voices_.extract(h);
    return node.empty() ? nullptr : std::move(node.mapped());
}

Mixer::Handle Mixer::sampleChannel(Handle sample) {
    std::lock_guard lock(mutex_);
    const auto it = samples_.find(sample);
    if (it == samples_.end()) return 0;
    SampleEntry& entry = it->second;
    // Each handle in `playbacks` has a voice, because free() refuses playbacks and the erase below
    // removes both entries together. That is why findVoice() is used here without a null test.
    const auto busy = std::count_if(entry.playbacks.begin(), entry.playbacks.end(),
                                    [this](Handle h) { return findVoice(h)->state != State::Stopped; });
    if (busy >= entry.maxPlaybacks) return 0;
    if (static_cast<int>(entry.playbacks.size()) >= entry.maxPlaybacks) {
        // The list is full but fewer than maxPlaybacks are busy, so a stopped one is sure to be
        // found. With a limit of 2, one playing and one stopped, the stopped one is erased and the
        // new playback gets a fresh handle.
        const auto idle = std::find_if(entry.playbacks.begin(), entry.playbacks.end(),
                                       [this](Handle h) { return findVoice(h)->state == State::Stopped; });
        voices_.erase(*idle);
        entry.playbacks.erase(idle);
    }
    const Handle handle =
        addVoice(std::make_unique<Voice>(std::make_unique<SampleSource>(entry.data), sample));
    entry.playbacks.push_back(handle);
    return handle;
}

bool Mixer::sampleStop(Handle sample) {
    std::lock_guard lock(mutex_);
    const auto it = samples_.find(sample);
    if (it == samples_.end()) return false;
    // The playbacks stay in the list as stopped ones, and sampleChannel() may replace them later.
    for (Handle h : it->second.playbacks) {
        Voice* voice = findVoice(h);
        voice->state = State::Stopped;
        voice->forgetShown();
    }
    return true;
}

std::optional<Mixer::SampleInfo> Mixer::sampleInfo(Handle sample) const {
    std::lock_guard lock(mutex_);
    const auto it = samples_.find(sample);
    if (it == samples_.end()) return std::nullopt;
    return SampleInfo{it->second.data->rate, kMaxVolume, 0};
}

bool Mixer::play(Handle h, bool restart) {
    {
        std::lock_guard lock(mutex_);
        Voice* voice = findVoice(h);
        if (voice == nullptr) return false;
        // A failed rewind leaves the state as it was.
        if (restart && !voice->seekFrame(0)) return false;
        voice->state = State::Playing;
        voice->forgetShown();
    }
    // A stream that starts needs the worker's passes again; it sleeps while no stream plays.
    wakeWorker();
    return true;
}

bool Mixer::pause(Handle h) {
    std::lock_guard lock(mutex_);
    Voice* voice = findVoice(h);
    if (voice == nullptr || voice->state == State::Stopped) return false;
    voice->state = State::Paused;
    voice->forgetShown();
    return true;
}

bool Mixer::stop(Handle h) {
    std::lock_guard lock(mutex_);
    Voice* voice = findVoice(h);
    if (voice == nullptr) return false;
    voice->state = State::Stopped;
    voice->forgetShown();
    return true;
}

Mixer::State Mixer::state(Handle h) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = findVoice(h);
    // What is heard now, which can lag behind the live state by up to a block.
    return voice == nullptr ? State::Stopped : shownState(*voice);
}

bool Mixer::setVolume(Handle h, int volume) {
    std::lock_guard lock(mutex_);
    Voice* voice = findVoice(h);
    if (voice == nullptr) return false;
    // mixerVolume() gives 256 for a factor of 1.0, which becomes 255 here.
    voice->volume = std::clamp(volume, 0, kMaxVolume);
    return true;
}

std::optional<int> Mixer::volume(Handle h) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = findVoice(h);
    if (voice == nullptr) return std::nullopt;
    return voice->volume;
}

bool Mixer::setPan(Handle h, int pan) {
    std::lock_guard lock(mutex_);
    Voice* voice = findVoice(h);
    if (voice == nullptr) return false;
    voice->pan = std::clamp(pan, -100, 100);
    return true;
}

bool Mixer::setFrequency(Handle h, int hertz) {
    std::lock_guard lock(mutex_);
    Voice* voice = findVoice(h);
    // A rate below 1 is refused, whereas one that is too high is lowered to 705,600 Hz.
    if (voice == nullptr || hertz < 1) return false;
    voice->frequency = std::min(hertz, kRate * 16);
    return true;
}

std::optional<Mixer::ChannelInfo> Mixer::channelInfo(Handle h) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = findVoice(h);
    if (voice == nullptr) return std::nullopt;
    return ChannelInfo{voice->source().rate(), voice->source().channels()};
}

bool Mixer::setLoop(Handle h, bool loop) {
    std::lock_guard lock(mutex_);
    Voice* voice = findVoice(h);
    if (voice == nullptr) return false;
    voice->loop = loop;
    return true;
}

std::optional<std::uint64_t> Mixer::position(Handle h) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = findVoice(h);
    if (voice == nullptr) return std::nullopt;
    // The shown frame, not the live playhead, which is already at the end of the mixed block.
    return shownFrame(*voice) * frameBytes(*voice);
}

std::optional<std::uint64_t> Mixer::length(Handle h) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = findVoice(h);
    if (voice == nullptr) return std::nullopt;
    return voice->source().lengthFrames() * frameBytes(*voice);
}

ModuleSource* Mixer::moduleOf(Handle h) {
    std::lock_guard lock(mutex_);
    Voice* voice = findVoice(h);
    return voice == nullptr ? nullptr : dynamic_cast<ModuleSource*>(&voice->source());
}

bool Mixer::setPosition(Handle h, std::uint64_t bytes) {
    // Modules take this separate path because their seek can be long; other sources seek under the
    // mixer's lock further down.
    if (ModuleSource* module = moduleOf(h)) {
        // The module seeks under its own lock only; meanwhile the callback leaves this channel silent.
        const std::uint64_t frame = bytes / (static_cast<std::uint64_t>(module->channels()) * 2);
        if (frame > module->lengthFrames() || !module->seek(frame)) return false;
        // The source already stands at the new frame, so just the playhead is moved. The voice is
        // looked up again because the lock was not held during the seek.
        std::lock_guard lock(mutex_);
        if (Voice* voice = findVoice(h)) {
            voice->resetPlayhead(frame);
            voice->forgetShown();
        }
        return true;
    }
    {
        std::lock_guard lock(mutex_);
        Voice* voice = findVoice(h);
        if (voice == nullptr) return false;
        // Part of a frame is dropped: byte 10 of a stereo stream is frame 2. A position exactly at
        // the length is accepted.
        const std::uint64_t frame = bytes / frameBytes(*voice);
        if (frame > voice->source().lengthFrames() || !voice->seekFrame(frame)) return false;
        voice->forgetShown();
    }
    // The ring needs data from the new place, and a sleeping worker would not fetch it by itself.
    wakeWorker();
    return true;
}

std::optional<double> Mixer::bytesToSeconds(Handle h, std::uint64_t bytes) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = findVoice(h);
    if (voice == nullptr) return std::nullopt;
    // For 44,100 Hz stereo, 176,400 bytes are one second. The source's own rate counts, not one
    // set with setFrequency().
    return static_cast<double>(bytes) / static_cast<double>(frameBytes(*voice) * voice->source().rate());
}

std::optional<int> Mixer::moduleOrders(Handle h) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = findVoice(h);
    const auto* module = voice == nullptr ? nullptr : dynamic_cast<const ModuleSource*>(&voice->source());
    if (module == nullptr) return std::nullopt;
    return module->orders();
}

std::optional<int> Mixer::moduleOrderPosition(Handle h) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = findVoice(h);
    const auto* module = voice == nullptr ? nullptr : dynamic_cast<const ModuleSource*>(&voice->source());
    if (module == nullptr) return std::nullopt;
    // The order is looked up from the shown frame, so it changes with what is heard and not when
    // the block is mixed.
    return module->orderAt(shownFrame(*voice));
}

bool Mixer::seekOrder(Handle h, int order) {
    ModuleSource* module = moduleOf(h);
    if (module == nullptr) return false;
    // As in setPosition: the song is simulated up to the order without the mixer's lock.
    const long long frame = module->seekOrder(order);
    // A negative frame means that the module did not go to that order; the playhead and what is
    // shown stay as they were.
    if (frame < 0) return false;
    std::lock_guard lock(mutex_);
    if (Voice* voice = findVoice(h)) {
        voice->resetPlayhead(static_cast<std::uint64_t>(frame));
        voice->forgetShown();
    }
    return true;
}

}  // namespace quintora
