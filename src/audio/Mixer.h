// Our own mixer: every sound of the program is a channel here, mixed to 44,100 Hz stereo for the SDL
// audio device, or rendered offline into a buffer for tests and benchmarks.
//
// Threads. Every public call may come from the main thread while the audio callback mixes: both take the
// one mixer lock, which the callback holds only for the mix of one device block, so no call waits longer
// than that. Streams are decoded ahead by a worker thread into a ring buffer per stream, so the
// callback never reads a file; the worker holds the mixer lock only to copy a decoded chunk in. An offline
// mixer has no device and no worker: render() tops up the rings itself before it mixes, which makes
// offline output exact and repeatable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quintora {

class ModuleSource;
class Voice;
class StreamFeed;
struct SampleData;
class DecodeWorker;
class AudioDevice;

class Mixer {
  public:
    using Handle = std::uint32_t;  // 0 is never a valid handle
    enum class State { Stopped, Playing, Paused };

    static constexpr int kRate = 44100;
    // The mix step: every voice is mixed this many frames at a time, offline as behind a device.
    static constexpr int kBufferFrames = 512;
    // The desktop device's block (about 70 ms): each wake-up of the audio thread costs far more than
    // the mixing it does (a timer, a context switch, cold caches for the mix and the module's frames;
    // about 55 microseconds a block measured on a virtual machine, where openmpt123 renders a second of
    // the demo's first track in about 1.3 ms), so it is asked for six mix steps at once. Measured beside
    // openmpt123, this size cost less than both 2048 frames (half again as many wake-ups) and 4096 (its
    // larger buffers seem to fall out of the cache), and an effect starts within one block. What the channels
    // show meanwhile follows the step being played (mixForOutput), not the block's end.
    static constexpr int kDeviceFrames = 3072;
    static constexpr int kMaxVolume = 255;

    // Opens the default output device; null when SDL audio or the device does not start.
    static std::unique_ptr<Mixer> openDevice();
    static std::unique_ptr<Mixer> createOffline();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Offline mixers only: mixes the next `frames` frames into `out` (interleaved stereo floats in
    // [-1, 1], overwritten).
    void render(float* out, std::size_t frames);

    // What an output device calls for each block it takes (any thread; takes the lock): mixes `frames`
    // frames into `out` as render() does, in mix steps, and keeps what each channel showed after every
    // step. Until the next block, state(), position() and moduleOrderPosition() give what the channel
    // showed after the step the output is playing by the clock (one step per kBufferFrames frames of time
    // since the block was taken, the last step once the block's time is over), so that they run no
    // further ahead of what is heard than with one step a block. A command on a channel (play, pause,
    // stop, a seek) shows at once.
    void mixForOutput(float* out, std::size_t frames);
    // The clock mixForOutput and the queries read, in microseconds; a steady clock unless replaced (tests).
    void setOutputClock(std::function<std::int64_t()> micros);

    // Loading. Each returns 0 when the file does not open or decode; `path` is the file system path.
    // A module is rendered by libopenmpt while it plays; a stream is decoded as it plays (libvorbisfile
    // for Ogg Vorbis, libsndfile for mp3, wav, flac and the rest); a sample is decoded whole now.
    // Modules and streams start stopped, volume 255, centred, looping.
    Handle loadModule(const std::string& path);
    Handle createStream(const std::string& path);
    Handle loadSample(const std::string& path, int maxPlaybacks);
    // A sample decoded before (SampleData::load); 0 for null.
    Handle loadSample(std::shared_ptr<const SampleData> data, int maxPlaybacks);
    // Stops and frees a module, stream or sample (with all its playbacks). False for an unknown handle.
    bool free(Handle h);

    // Sample handles. A new stopped playback (volume, pan and rate from the sample), or 0 when
    // `maxPlaybacks` playbacks are playing or paused. A stopped playback of the sample may be reused,
    // its old handle then no longer valid.
    Handle sampleChannel(Handle sample);
    bool sampleStop(Handle sample);
    struct SampleInfo {
        int frequency;  // Hz
        int volume;     // 0-255
        int pan;        // -100..100
    };
    std::optional<SampleInfo> sampleInfo(Handle sample) const;

    // Channel handles (module, stream or sample playback).
    // Starts or resumes; restart first rewinds to the beginning. A channel at its end stays there unless
    // restarted, so it stops again at the next mix.
    bool play(Handle h, bool restart);
    bool pause(Handle h);                  // false unless playing or paused
    bool stop(Handle h);                   // keeps the position
    State state(Handle h) const;           // Stopped for an unknown handle
    bool setVolume(Handle h, int volume);  // taken into 0-255
    std::optional<int> volume(Handle h) const;
    bool setPan(Handle h, int pan);          // taken into -100 (left) .. 100 (right)
    bool setFrequency(Handle h, int hertz);  // playback rate; 1..kRate x 16
    struct ChannelInfo {
        int frequency;  // the source's own rate, Hz
        int channels;   // 1 or 2
    };
    std::optional<ChannelInfo> channelInfo(Handle h) const;
    bool setLoop(Handle h, bool loop);
    // Positions and lengths count bytes of 16-bit PCM at the source's own rate and channel count
    // (modules: 44,100 Hz stereo, 4 bytes a frame).
    std::optional<std::uint64_t> position(Handle h) const;
    std::optional<std::uint64_t> length(Handle h) const;
    bool setPosition(Handle h, std::uint64_t bytes);
    std::optional<double> bytesToSeconds(Handle h, std::uint64_t bytes) const;

    // Module handles.
    std::optional<int> moduleOrders(Handle h) const;
    std::optional<int> moduleOrderPosition(Handle h) const;
    bool seekOrder(Handle h, int order);  // row 0 of that order

  private:
    struct SampleEntry {
        std::shared_ptr<const SampleData> data;
        int maxPlaybacks = 1;
        std::vector<Handle> playbacks;
    };

    Mixer();
    void mixLocked(float* out, std::size_t frames);
    Handle addVoice(std::unique_ptr<Voice> voice);
    Voice* findVoice(Handle h) const;
    // Takes the voice out of the map (null when there is none), for destroying after the lock.
    std::unique_ptr<Voice> takeVoice(Handle h);
    // The module a voice plays, or null. Voices are added and removed on the main thread only, so the
    // module stays valid on the main thread after the lock is released.
    ModuleSource* moduleOf(Handle h);
    void stopSamplePlaybacks(const SampleEntry& entry);
    // Tops up every stream's ring: the worker's pass, and the first step of an offline render. False when
    // no stream plays, so that the worker can sleep until play() or a new stream wakes it.
    bool decodeAll();
    void wakeWorker();

    // Under the lock: what `voice` shows now, the live channel when the output keeps no step for it.
    Mixer::State shownState(const Voice& voice) const;
    std::uint64_t shownFrame(const Voice& voice) const;
    // The mix step of the output's last block that is being played now.
    std::size_t playingStep() const;

    mutable std::mutex mutex_;
    std::function<std::int64_t()> clock_;
    std::int64_t blockTakenAt_ = 0;  // clock_ when the output took its last block
    Handle nextHandle_ = 1;
    std::map<Handle, std::unique_ptr<Voice>> voices_;
    std::map<Handle, SampleEntry> samples_;
    std::vector<std::shared_ptr<StreamFeed>> feeds_;
    std::unique_ptr<DecodeWorker> worker_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace quintora
