#include "scene/TextFileMemo.h"

namespace quintora {

void TextFileMemo::stop() {
    recording_ = false;
    texts_.clear();
}

void TextFileMemo::keep(const std::string& name, std::size_t maxBytes, const std::string& text) {
    if (!recording_) return;
    try {
        texts_.insert_or_assign(std::make_pair(name, maxBytes), text);
    } catch (const std::bad_alloc&) {
        // Without memory for the copy the check reads the file itself, as before.
    }
}

const std::string* TextFileMemo::find(const std::string& name, std::size_t maxBytes) const {
    const auto it = texts_.find(std::make_pair(name, maxBytes));
    return it == texts_.end() ? nullptr : &it->second;
}

TextFileMemo& textFileMemo() {
    static TextFileMemo memo;
    return memo;
}

}  // namespace quintora
