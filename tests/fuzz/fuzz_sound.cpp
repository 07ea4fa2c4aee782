// The sound loaders on arbitrary bytes: the stream decoders (opened, read a little, sought), a whole
// sample, and a tracker module rendered for a moment.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "audio/ModuleSource.h"
#include "audio/SampleData.h"
#include "audio/StreamDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = quintora::fuzz::writeInput(data, size, "input.snd");
    std::vector<float> frames(2 * 4096);
    if (auto decoder = quintora::StreamDecoder::open(path)) {
        decoder->read(frames.data(), 4096);
        decoder->seek(decoder->lengthFrames() / 2);
        decoder->read(frames.data(), 1024);
    }
    quintora::SampleData::load(path);
    if (auto module = quintora::ModuleSource::load(path)) {
        bool ended = false;
        module->pull(frames.data(), 4096, ended);
        module->seekOrder(module->orders() - 1);
        module->pull(frames.data(), 1024, ended);
    }
    return 0;
}
