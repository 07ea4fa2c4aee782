// The two decoder back ends behind StreamDecoder. Vorbis is tried first because its check of the file's
// first page is cheap and certain; whatever it refuses goes to libsndfile.
#include "audio/StreamDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "audio/VorbisDecoder.h"
#include "platform/ContentSource.h"

namespace quintora {
namespace {

// libsndfile reads the content file through these.
sf_count_t fileLength(void* file) {
    return static_cast<sf_count_t>(static_cast<ContentFile*>(file)->size());
}

// A target before the start leaves the position alone. At position 100, SEEK_CUR with -40 moves to
// 60, while -150 fails the check against -100 and the call reports 100 again. The check also keeps
// a negative sum from being cast to a huge unsigned offset.
sf_count_t seekFile(sf_count_t offset, int whence, void* file) {
    auto* content = static_cast<ContentFile*>(file);
    const auto base = static_cast<sf_count_t>(whence == SEEK_CUR   ? content->position()
                                              : whence == SEEK_END ? content->size()
                                                                   : 0);
    if (offset >= -base) content->seek(static_cast<std::uint64_t>(base + offset));
    return static_cast<sf_count_t>(content->position());
}

sf_count_t readFile(void* buffer, sf_count_t count, void* file) {
    // A negative count cast to size_t would become an enormous read request.
    if (count <= 0) return 0;
    return static_cast<sf_count_t>(
        static_cast<ContentFile*>(file)->read(buffer, static_cast<std::size_t>(count)));
}

sf_count_t tellFile(void* file) {
    return static_cast<sf_count_t>(static_cast<ContentFile*>(file)->position());
}

class SndfileDecoder : public StreamDecoder {
  public:
    // The destructor body runs before the members are destroyed, so content_ still exists while
    // sf_close may call back into it.
    ~SndfileDecoder() override {
        if (file_ != nullptr) sf_close(file_);
    }

    static std::unique_ptr<StreamDecoder> open(std::unique_ptr<ContentFile> content) {
        auto decoder = std::unique_ptr<SndfileDecoder>(new SndfileDecoder);
        decoder->content_ = std::move(content);
        SF_INFO info{};
        // The empty slot is the write callback, which a handle opened with SFM_READ does not need.
        static SF_VIRTUAL_IO io{fileLength, seekFile, readFile, nullptr, tellFile};
        decoder->file_ = sf_open_virtual(&io, SFM_READ, &info, decoder->content_.get());
        // Returning null here destroys the decoder, which closes the handle if one was opened and
        // then frees the file.
        if (decoder->file_ == nullptr ||
            !StreamDecoder::saneFormat(info.samplerate, info.channels, info.frames))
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
        // sf_readf_float writes every channel of the file, so a wider file needs a buffer of its
        // own before the first two are picked out. With six channels, frame 3 is read from
        // wide_[18] and wide_[19] and lands in out[6] and out[7].
        wide_.resize(frames * fileChannels_);
        const auto got =
            static_cast<std::size_t>(sf_readf_float(file_, wide_.data(), static_cast<sf_count_t>(frames)));
        for (std::size_t i = 0; i < got; ++i) {
            for (int c = 0; c < channels_; ++c) out[i * channels_ + c] = wide_[i * fileChannels_ + c];
        }
        return got;
    }

    bool seek(std::uint64_t frame) override {
        // Clamping to the length turns a target past the end into a seek to the end; sf_seek
        // reports failure as -1.
        return sf_seek(file_, static_cast<sf_count_t>(std::min(frame, length_)), SEEK_SET) >= 0;
    }

  private:
    SndfileDecoder() = default;
    std::unique_ptr<ContentFile> content_;
    SNDFILE* file_ = nullptr;
    // The stride of wide_; it differs from channels_ only when the file has more than two
    // channels.
    int fileChannels_ = 0;
    std::vector<float> wide_;
};

}  // namespace

std::unique_ptr<StreamDecoder> StreamDecoder::open(const std::string& path) {
    try {
        // One open serves both decoders: Vorbis hands the file back when it is not its own.
        std::unique_ptr<ContentFile> content;
        if (openContent(path, contentLimits::kSoundFileBytes, content) != ContentStatus::Found)
            return nullptr;
        // This has to come before libsndfile: a refusal here moves the file back into content,
        // rewound, whereas SndfileDecoder::open takes it for good.
        if (auto vorbis = openVorbis(content)) return vorbis;
        return SndfileDecoder::open(std::move(content));
    } catch (const std::exception&) {
        return nullptr;  // out of memory for what the file claims: it does not load
    }
}

}  // namespace quintora
