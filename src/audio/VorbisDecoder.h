// Ogg Vorbis through libvorbisfile, whose seeking is exact: the decoder both builds use for ogg.
#pragma once

#include <memory>
#include <string>

#include "audio/StreamDecoder.h"
#include "platform/ContentSource.h"

namespace quintora {

// Null when the file is missing or not Ogg Vorbis; the check of the file's first page is cheap and certain.
std::unique_ptr<StreamDecoder> openVorbis(const std::string& path);
// The same over a file opened already. When it is not Ogg Vorbis, `content` is handed back rewound, so
// the next decoder tries the same open file instead of opening it again.
std::unique_ptr<StreamDecoder> openVorbis(std::unique_ptr<ContentFile>& content);

}  // namespace quintora
