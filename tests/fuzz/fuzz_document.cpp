// The document loader on arbitrary bytes, with the player's commands running the Load handlers, then
// a few frames of timers and a drawn frame over what it built.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "script/DocumentLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quintora::fuzz::beginInput();
    quintora::loadDocumentFrom(quintora::fuzz::writeInput(data, size, "input.zrk"));
    quintora::fuzz::settleAndClear();
    return 0;
}
