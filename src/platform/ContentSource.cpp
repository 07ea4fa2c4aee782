// What every content source shares: the source in use, the status phrases and reading a whole file.
#include "platform/ContentSource.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>

namespace quintora {

namespace {

std::mutex& sourceLock() {
    static std::mutex lock;
    return lock;
}

// Null until useContentSource installs a source, and null again after it is given null. Callers
// hold sourceLock() while they touch the reference this returns.
std::unique_ptr<ContentSource>& replacement() {
    static std::unique_ptr<ContentSource> source;
    return source;
}

}  // namespace

std::size_t PositionedFile::read(void* buffer, std::size_t bytes) {
    // position_ never passes size_, so the subtraction cannot wrap. With size 10 and position 8, a
    // request for 5 bytes becomes 2; at the end it becomes 0 and readAt is not called.
    bytes = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, size_ - position_));
    const std::size_t done = bytes == 0 ? 0 : readAt(position_, static_cast<char*>(buffer), bytes);
    // Advances by what readAt delivered, not by what was asked for, so after a short read the
    // position still matches the bytes handed out.
    position_ += done;
    return done;
}

bool PositionedFile::seek(std::uint64_t position) {
    // The size itself is a valid position: the next read there gives 0 bytes. A refused seek
    // leaves the position as it was.
    if (position > size_) return false;
    position_ = position;
    return true;
}

const char* describe(ContentStatus status) {
    switch (status) {
        case ContentStatus::Found:
            return "found";
        case ContentStatus::NotFound:
            return "not found";
        case ContentStatus::Outside:
            return "outside the magazine folder";
        case ContentStatus::NotRegular:
            return "not a regular file";
        case ContentStatus::TooLarge:
            return "too large";
        case ContentStatus::Unreadable:
            return "unreadable";
    }
    return "unreadable";
}

const ContentSource& contentSource() {
    // Built once, on the first call, and kept for the whole run, so dropping a replacement always
    // has a folder source to fall back on.
    static const std::unique_ptr<ContentSource> folder = folderContentSource(".");
    const std::lock_guard<std::mutex> hold(sourceLock());
    return replacement() ? *replacement() : *folder;
}

void useContentSource(std::unique_ptr<ContentSource> source) {
    const std::lock_guard<std::mutex> hold(sourceLock());
    // The assignment destroys the previous replacement, so a reference obtained earlier from
    // contentSource() dangles if it referred to that one. The lock guards the pointer, not the
    // calls still running on the source.
    replacement() = std::move(source);
}

ContentStatus ContentSource::measure(const std::string& written, std::uint64_t maxBytes,
                                     std::uint64_t& bytes) const {
    bytes = 0;
    std::unique_ptr<ContentFile> file;
    const ContentStatus status = open(written, maxBytes, file);
    if (status == ContentStatus::Found) bytes = file->size();
    return status;
}

ContentStatus openContent(const std::string& written, std::uint64_t maxBytes,
                          std::unique_ptr<ContentFile>& file) {
    return contentSource().open(written, maxBytes, file);
}

namespace {

ContentStatus readInto(ContentFile& file, std::uint64_t bytesWanted, std::string& bytes) {
    try {
        bytes.resize(static_cast<std::size_t>(bytesWanted));
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return ContentStatus::TooLarge;
    }
    // Trims the string to what was read. A short read still counts as Found here; the caller
    // decides whether that matters.
    bytes.resize(file.read(bytes.data(), bytes.size()));
    return ContentStatus::Found;
}

}  // namespace

ContentStatus readContent(const std::string& written, std::uint64_t maxBytes, std::string& bytes) {
    bytes.clear();
    std::unique_ptr<ContentFile> file;
    const ContentStatus status = openContent(written, maxBytes, file);
    if (status != ContentStatus::Found) return status;
    const std::uint64_t size = file->size();
    if (readInto(*file, size, bytes) != ContentStatus::Found) return ContentStatus::TooLarge;
    // A whole file is wanted, so a partial one is dropped instead of being passed on as complete.
    if (bytes.size() != size) {
        bytes.clear();
        return ContentStatus::Unreadable;
    }
    return ContentStatus::Found;
}

ContentStatus readContentPrefix(const std::string& written, std::uint64_t maxBytes, std::string& bytes) {
    bytes.clear();
    std::unique_ptr<ContentFile> file;
    // The open gets no real bound, since maxBytes limits the reading here: a 300-byte file with
    // maxBytes 100 gives its first 100 bytes.
    const ContentStatus status = openContent(written, UINT64_MAX, file);
    if (status != ContentStatus::Found) return status;
    return readInto(*file, std::min(file->size(), maxBytes), bytes);
}

ContentStatus contentFileSize(const std::string& written, std::uint64_t maxBytes, std::uint64_t& bytes) {
    return contentSource().measure(written, maxBytes, bytes);
}

ContentStatus listContent(const std::string& written, std::vector<std::string>& names) {
    return contentSource().list(written, names);
}

ContentStatus contentFileStatus(const std::string& written) {
    std::string resolved;
    const ContentStatus status = contentSource().locate(written, resolved);
    if (status != ContentStatus::Found) return status;
    std::unique_ptr<ContentFile> file;
    // locate also answers Found for a folder, so only opening shows that the name is a regular
    // file.
    return contentSource().open(written, UINT64_MAX, file);
}

}  // namespace quintora
