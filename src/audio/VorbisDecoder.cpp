#include "audio/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "platform/ContentSource.h"

namespace quintora {
namespace {

// libvorbisfile reads the content file through these; the decoder owns the file, so there is no close.
std::size_t readFile(void* buffer, std::size_t size, std::size_t count, void* file) {
    if (size == 0) return 0;
    return static_cast<ContentFile*>(file)->read(buffer, size * count) / size;
}

int seekFile(void* file, ogg_int64_t offset, int whence) {
    auto* content = static_cast<ContentFile*>(file);
    const auto base = static_cast<ogg_int64_t>(whence == SEEK_CUR   ? content->position()
                                               : whence == SEEK_END ? content->size()
                                                                    : 0);
    if (offset < -base) return -1;
    return content->seek(static_cast<std::uint64_t>(base + offset)) ? 0 : -1;
}

long tellFile(void* file) {
    return static_cast<long>(static_cast<ContentFile*>(file)->position());
}

constexpr ov_callbacks kContentCallbacks{readFile, seekFile, nullptr, tellFile};

class VorbisDecoder : public StreamDecoder {
  public:
    // A failed ov_open_callbacks has released everything of its own.
    ~VorbisDecoder() override {
        if (opened_) ov_clear(&file_);
    }

    static std::unique_ptr<StreamDecoder> open(std::unique_ptr<ContentFile>& content) {
        auto decoder = std::unique_ptr<VorbisDecoder>(new VorbisDecoder);
        decoder->content_ = std::move(content);
        if (ov_open_callbacks(decoder->content_.get(), &decoder->file_, nullptr, 0, kContentCallbacks) != 0)
            return decoder->giveBack(content);
        decoder->opened_ = true;
        const vorbis_info* info = ov_info(&decoder->file_, -1);
        const ogg_int64_t total = ov_pcm_total(&decoder->file_, -1);
        if (info == nullptr || !saneFormat(info->rate, info->channels, total))
            return decoder->giveBack(content);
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

    // Not Ogg Vorbis (or not a sane one): the file goes back to the caller rewound, for another decoder.
    // The callbacks have no close, so neither a failed open nor ov_clear closes it.
    std::unique_ptr<StreamDecoder> giveBack(std::unique_ptr<ContentFile>& content) {
        if (opened_) ov_clear(&file_);
        opened_ = false;
        content = std::move(content_);
        content->seek(0);
        return nullptr;
    }

    std::unique_ptr<ContentFile> content_;
    OggVorbis_File file_{};
    bool opened_ = false;
};

}  // namespace

std::unique_ptr<StreamDecoder> openVorbis(std::unique_ptr<ContentFile>& content) {
    return VorbisDecoder::open(content);
}

std::unique_ptr<StreamDecoder> openVorbis(const std::string& path) {
    std::unique_ptr<ContentFile> content;
    if (openContent(path, contentLimits::kSoundFileBytes, content) != ContentStatus::Found) return nullptr;
    return VorbisDecoder::open(content);
}

}  // namespace quintora
