#include "audio/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

namespace quintora {
namespace {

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

}  // namespace

std::unique_ptr<StreamDecoder> openVorbis(const std::string& path) {
    return VorbisDecoder::open(path);
}

}  // namespace quintora
