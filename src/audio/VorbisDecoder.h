// Ogg Vorbis through libvorbisfile, whose seeking is exact: the decoder both builds use for ogg.
#pragma once

#include <memory>
#include <string>

#include "audio/StreamDecoder.h"

namespace quintora {

// Null when the file is missing or not Ogg Vorbis; the check of the file's first page is cheap and certain.
std::unique_ptr<StreamDecoder> openVorbis(const std::string& path);

}  // namespace quintora
