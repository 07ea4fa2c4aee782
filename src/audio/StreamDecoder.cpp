// The two decoder back ends behind StreamDecoder. Vorbis is tried first because its check of the file's
// first page is cheap and certain; whatever it refuses goes to libsndfile.
#include "audio/StreamDecoder.h"

#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace quintora {
namespace {

bool saneFormat(long long rate, long long channels, long long frames) {
    return rate >= 1 && rate <= StreamDecoder::kMaxRate && channels >= 1 &&
           channels <= StreamDecoder::kMaxChannels && frames >= 0 &&
           static_cast<unsigned long long>(frames) <= StreamDecoder::kMaxLengthFrames;
}

class VorbisDecoder : public StreamDecoder {
  public:
    // A failed ov_fopen has released everything itself.
    ~VorbisDecoder() override {
        if (opened_) ov_clear(&file_);
    }

    static std::unique_ptr<StreamDecoder> open(const std::string& path) {
        auto decoder = std::unique_ptr<VorbisDecoder>(new VorbisDecoder);
        if (ov_fopen(path.c_str(), &decoder->file_) != 0) return nullptr;
        decoder->opened_ = true;
        const vorbis_info* info = ov_info(&decoder->file_, -1);
        const ogg_int64_t total = ov_pcm_total(&decoder->file_, -1);
        if (info == nullptr || !saneFormat(info->rate, info->channels, total)) return nullptr;
        decoder->rate_ = static_cast<int>(info->rate);
        decoder->channels_ = std::min(info->channels, 2);
        decoder->length_ = static_cast<std::uint64_t>(total);
        return decoder;
    }

    std::size_t read(float* out, std::size_t frames) override {
        std::size_t done = 0;
        while (done < frames) {
            float** planes = nullptr;
            int section = 0;
            const long got = ov_read_float(
                &file_, &planes, static_cast<int>(std::min<std::size_t>(frames - done, 4096)), &section);
            if (got == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
            if (got <= 0) break;
            // A chained file may change its channel count; take what this link has.
            const vorbis_info* info = ov_info(&file_, section);
            const int have = info != nullptr ? info->channels : 1;
            for (long i = 0; i < got; ++i, ++done) {
                for (int c = 0; c < channels_; ++c)
                    out[done * channels_ + c] = planes[std::min(c, have - 1)][i];
            }
        }
        return done;
    }

    bool seek(std::uint64_t frame) override {
        return ov_pcm_seek(&file_, static_cast<ogg_int64_t>(std::min(frame, length_))) == 0;
    }

  private:
    VorbisDecoder() = default;
    OggVorbis_File file_{};
    bool opened_ = false;
};

class SndfileDecoder : public StreamDecoder {
  public:
    ~SndfileDecoder() override {
        if (file_ != nullptr) sf_close(file_);
    }

    static std::unique_ptr<StreamDecoder> open(const std::string& path) {
        auto decoder = std::unique_ptr<SndfileDecoder>(new SndfileDecoder);
        SF_INFO info{};
        decoder->file_ = sf_open(path.c_str(), SFM_READ, &info);
        if (decoder->file_ == nullptr || !saneFormat(info.samplerate, info.channels, info.frames))
            return nullptr;
        decoder->fileChannels_ = info.channels;
        decoder->rate_ = info.samplerate;
        decoder->channels_ = std::min(info.channels, 2);
        decoder->length_ = static_cast<std::uint64_t>(info.frames);
        return decoder;
    }

    std::size_t read(float* out, std::size_t frames) override {
        if (fileChannels_ == channels_) {
            return static_cast<std::size_t>(sf_readf_float(file_, out, static_cast<sf_count_t>(frames)));
        }
        wide_.resize(frames * fileChannels_);
        const auto got =
            static_cast<std::size_t>(sf_readf_float(file_, wide_.data(), static_cast<sf_count_t>(frames)));
        for (std::size_t i = 0; i < got; ++i) {
            for (int c = 0; c < channels_; ++c) out[i * channels_ + c] = wide_[i * fileChannels_ + c];
        }
        return got;
    }

    bool seek(std::uint64_t frame) override {
        return sf_seek(file_, static_cast<sf_count_t>(std::min(frame, length_)), SEEK_SET) >= 0;
    }

  private:
    SndfileDecoder() = default;
    SNDFILE* file_ = nullptr;
    int fileChannels_ = 0;
    std::vector<float> wide_;
};

}  // namespace

std::unique_ptr<StreamDecoder> StreamDecoder::open(const std::string& path) {
    try {
        if (auto vorbis = VorbisDecoder::open(path)) return vorbis;
        return SndfileDecoder::open(path);
    } catch (const std::exception&) {
        return nullptr;  // out of memory for what the file claims: it does not load
    }
}

}  // namespace quintora
