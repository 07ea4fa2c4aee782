// The browser build decodes Ogg Vorbis with libvorbisfile as the desktop does; other sampled formats are
// not read yet, so their streams and samples fail to load, as a file of an unknown format does.
#include "audio/StreamDecoder.h"

#include "audio/VorbisDecoder.h"

namespace quintora {

std::unique_ptr<StreamDecoder> StreamDecoder::open(const std::string& path) {
    return openVorbis(path);
}

}  // namespace quintora
