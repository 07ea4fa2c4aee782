// Samples decode through the same decoders as streams, once, at load time on the main thread.
#include "audio/SampleData.h"

#include <algorithm>
#include <exception>

#include "audio/StreamDecoder.h"

namespace quintora {

std::shared_ptr<const SampleData> SampleData::load(const std::string& path) {
    try {
        return decodeWhole(path);
    } catch (const std::exception&) {
        return nullptr;  // out of memory: the sample does not load
    }
}

std::shared_ptr<const SampleData> SampleData::decodeWhole(const std::string& path) {
    auto decoder = StreamDecoder::open(path);
    if (!decoder) return nullptr;
    const std::uint64_t bytesPerFrame = sizeof(float) * static_cast<std::uint64_t>(decoder->channels());
    const std::uint64_t limit = std::min<std::uint64_t>(static_cast<std::uint64_t>(decoder->rate()) * 600,
                                                        kMaxSampleBytes / bytesPerFrame);
    if (decoder->lengthFrames() > limit) return nullptr;
    auto data = std::make_shared<SampleData>();
    data->rate = decoder->rate();
    data->channels = decoder->channels();
    // The reported length of an mp3 can be an estimate: read to the real end. The first reservation
    // trusts the header only so far; the buffer grows as frames really arrive.
    const std::uint64_t firstGuess = std::min<std::uint64_t>(decoder->lengthFrames() + 1, kFirstReservation);
    data->frames.resize(static_cast<std::size_t>(firstGuess) * data->channels);
    std::size_t total = 0;
    for (;;) {
        const std::size_t room = data->frames.size() / data->channels - total;
        const std::size_t got = decoder->read(data->frames.data() + total * data->channels, room);
        total += got;
        if (got < room || total >= limit) break;
        data->frames.resize(static_cast<std::size_t>(std::min<std::uint64_t>(
                                data->frames.size() / data->channels * 2, limit + 1)) *
                            data->channels);
    }
    data->frames.resize(total * data->channels);
    data->frames.shrink_to_fit();
    return data;
}

std::size_t SampleSource::pull(float* out, std::size_t frames, bool& ended) {
    const int channels = data_->channels;
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(frames, data_->frameCount() - cursor_));
    std::copy_n(data_->frames.data() + cursor_ * channels, count * channels, out);
    cursor_ += count;
    ended = cursor_ == data_->frameCount();
    return count;
}

bool SampleSource::seek(std::uint64_t frame) {
    cursor_ = std::min(frame, data_->frameCount());
    return true;
}

}  // namespace quintora
