/*
 * Answers content requests by name from a magazine archive, with the same result codes whether the
 * caller wants a path, the bytes, a size, a listing or a file on disk. Each public lookup takes
 * lock_, has status() classify the name, and goes on to the archive only if that result allows it.
 * An opened file owns its decompressed bytes, so reading it later needs neither the lock nor the
 * archive. Only systemPath writes to disk, into a private folder that lives as long as the source.
 */
#include "platform/ArchiveSource.h"

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <system_error>

namespace quintora {

namespace {

// One entry's bytes, decompressed when it was opened.
class ArchiveFile : public PositionedFile {
  public:
    // The base is initialised before bytes_, so the size is read before the string is moved from.
    explicit ArchiveFile(std::string bytes) : PositionedFile(bytes.size()), bytes_(std::move(bytes)) {}

  private:
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t bytes) override {
        std::memcpy(buffer, bytes_.data() + offset, bytes);
        return bytes;
    }

    std::string bytes_;
};

// Walks the parts while counting depth: "a/../b" goes 1, 0, 1 and stays inside, while "a/../../b"
// goes 1, 0, -1 and leaves.
bool leavesTheMagazine(const std::string& written) {
    std::string path = written;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.front() == '/') return true;
    int depth = 0;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = std::min(path.find('/', start), path.size());
        std::string part = path.substr(start, slash - start);
        start = slash + 1;
        if (part == "..") {
            // Tested at every step, since "../a" would end at depth 0 although it has left.
            if (--depth < 0) return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
    }
    return false;
}

#if defined(_WIN32)
// Windows' C library has no mkdtemp: create_directory is as exclusive, and the name is drawn from the
// system's random source.
bool makePrivateFolder(std::string& pattern) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    const std::size_t letters = pattern.size() - 6;
    for (int attempt = 0; attempt < 16; ++attempt) {
        for (std::size_t i = letters; i < pattern.size(); ++i) pattern[i] = kLetters[random() % 36];
        std::error_code ec;
        // An existing name makes this return false, so the next attempt draws another.
        if (std::filesystem::create_directory(pattern, ec)) return true;
    }
    return false;
}
#else
bool makePrivateFolder(std::string& pattern) {
    // mkdtemp replaces the X's in place, so the caller's string then holds the real name.
    return ::mkdtemp(pattern.data()) != nullptr;
}
#endif

}  // namespace

ArchiveSource::ArchiveSource(std::unique_ptr<MagazineArchive> archive) : archive_(std::move(archive)) {
    // Absolute, since Execute hands the extracted file's path to a program that runs elsewhere.
    std::error_code ec;
    std::string pattern =
        std::filesystem::absolute(std::filesystem::temp_directory_path(ec) / "quintora-XXXXXX", ec).string();
    // On failure privateFolder_ stays empty, which makes systemPath answer Unreadable while the
    // other lookups still work.
    if (!ec && makePrivateFolder(pattern)) privateFolder_ = pattern;
}

ArchiveSource::~ArchiveSource() {
    if (privateFolder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(privateFolder_, ec);
}

// Callers must already hold lock_, which is not recursive. Outside is reported only for a name
// that matches neither an entry nor a folder.
ContentStatus ArchiveSource::status(const std::string& written) const {
    if (written.empty()) return ContentStatus::NotFound;
    if (!archive_->entryName(written).empty()) return ContentStatus::Found;
    if (archive_->isFolder(written)) return ContentStatus::NotRegular;
    return leavesTheMagazine(written) ? ContentStatus::Outside : ContentStatus::NotFound;
}

ContentStatus ArchiveSource::locate(const std::string& written, std::string& resolved) const {
    const std::lock_guard<std::mutex> hold(lock_);
    const ContentStatus found = status(written);
    const std::string entry = archive_->entryName(written);
    // With root "mag/", entry "mag/pics/a.png" resolves to "pics/a.png"; a folder or an unknown
    // name keeps its written form.
    resolved = entry.empty() ? written : entry.substr(archive_->root().size());
    std::replace(resolved.begin(), resolved.end(), '\\', '/');
    // A folder counts as found here, whereas open and measure pass NotRegular on.
    return found == ContentStatus::NotRegular ? ContentStatus::Found : found;
}

ContentStatus ArchiveSource::open(const std::string& written, std::uint64_t maxBytes,
                                  std::unique_ptr<ContentFile>& file) const {
    file.reset();
    const std::lock_guard<std::mutex> hold(lock_);
    const ContentStatus found = status(written);
    if (found != ContentStatus::Found) return found;
    // Checked before reading, so an oversized entry is refused without being decompressed; a size
    // equal to maxBytes passes.
    if (archive_->size(written) > maxBytes) return ContentStatus::TooLarge;
    std::string bytes, whyNot;
    if (!archive_->read(written, bytes, whyNot, maxBytes)) return ContentStatus::Unreadable;
    file.reset(new (std::nothrow) ArchiveFile(std::move(bytes)));
    return file ? ContentStatus::Found : ContentStatus::Unreadable;
}

ContentStatus ArchiveSource::measure(const std::string& written, std::uint64_t maxBytes,
                                     std::uint64_t& bytes) const {
    bytes = 0;
    const std::lock_guard<std::mutex> hold(lock_);
    const ContentStatus found = status(written);
    if (found != ContentStatus::Found) return found;
    const std::uint64_t size = archive_->size(written);
    if (size > maxBytes) return ContentStatus::TooLarge;
    bytes = size;
    return ContentStatus::Found;
}

ContentStatus ArchiveSource::list(const std::string& written, std::vector<std::string>& names) const {
    names.clear();
    const std::lock_guard<std::mutex> hold(lock_);
    if (!archive_->isFolder(written)) {
        const ContentStatus found = status(written);
        // The name is no folder here, so an existing file becomes NotRegular.
        return found == ContentStatus::Found ? ContentStatus::NotRegular : found;
    }
    names = archive_->filesIn(written);
    std::sort(names.begin(), names.end());
    return ContentStatus::Found;
}

ContentStatus ArchiveSource::systemPath(const std::string& written, std::string& absolute) const {
    const std::lock_guard<std::mutex> hold(lock_);
    const ContentStatus found = status(written);
    if (found != ContentStatus::Found) return found;
    if (privateFolder_.empty()) return ContentStatus::Unreadable;
    std::string whyNot;
    // The extracted file goes with privateFolder_ in the destructor, so the path must not be used
    // after this source is gone.
    return archive_->extract(written, privateFolder_, absolute, whyNot) ? ContentStatus::Found
                                                                        : ContentStatus::Unreadable;
}

}  // namespace quintora
