// Where a magazine's files come from. Every content file (the document, pictures, bitmap fonts, text
// files, sound effects, music files and the music folder, the file Execute opens) is found, confined,
// opened and read through here and nowhere else, so that a stranger's magazine reaches its own files and
// nothing more. Decoders are fed from the bytes or the ContentFile this gives, never from a path.
//
// A name is taken as the document writes it (backslashes, any letter case, "." and "..") and resolved
// as the Windows file system would find it. Whatever it resolves to must lie inside the magazine (the
// folder that holds data/, which is the working directory), links and ".." resolved; anything else is
// Outside, which the player treats exactly as NotFound and the checker reports by name. Only regular
// files are content: a folder, a FIFO, a device or a socket is NotRegular, and finding that out never
// blocks. Every file is read with a bound on its size, fixed when it is opened.
//
// The magazine folder is one ContentSource; an archive can be another behind the same three calls.
// Callers keep keying their caches on the name as written. Every call may come from any thread (the
// picture prefetch and the audio decoders run on their own); the source is replaced only on the main
// thread while nothing is being loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quintora {

// The largest content file of each kind that is read; a larger one is refused as TooLarge. These are the
// limits the guide lists.
namespace contentLimits {
inline constexpr std::uint64_t kDocumentBytes = std::uint64_t{64} << 20;
// An uncompressed picture of the largest area the player decodes, with room for its header.
inline constexpr std::uint64_t kPictureBytes = std::uint64_t{257} << 20;
// Text files are held whole; no more than this much of one is read.
inline constexpr std::size_t kTextBytes = std::size_t{256} << 20;
// Larger files are not modules anyone ships with a magazine; refusing them keeps a stray video in the
// music folder from being read into memory.
inline constexpr std::uint64_t kModuleBytes = std::uint64_t{64} << 20;
// Sampled sound (music streams and sound effects) is decoded from the file as it is needed, never held
// whole as it is written, so this bound only keeps sizes sane; what decodes is bounded by the mixer.
inline constexpr std::uint64_t kSoundFileBytes = std::uint64_t{4} << 30;
}  // namespace contentLimits

enum class ContentStatus {
    Found,
    NotFound,    // nothing by that name
    Outside,     // it names something outside the magazine: for the player's purposes, not found
    NotRegular,  // a folder where a file is asked for (or the reverse), a FIFO, a device, a socket
    TooLarge,    // larger than the bound given
    Unreadable,  // it exists, but opening or reading it failed
};

// A short lower-case phrase for messages: "not found", "outside the magazine folder", ...
const char* describe(ContentStatus status);

// One content file opened for reading, at most its size at opening. Not shared between threads.
class ContentFile {
  public:
    virtual ~ContentFile() = default;

    virtual std::uint64_t size() const = 0;
    // Up to `bytes` from the current position; fewer only at the end or when reading fails.
    virtual std::size_t read(void* buffer, std::size_t bytes) = 0;
    // False when `position` is beyond the size.
    virtual bool seek(std::uint64_t position) = 0;
    virtual std::uint64_t position() const = 0;
};

// A ContentFile whose size is fixed when it is opened and whose bytes are read at an offset (a
// descriptor, a handle, an archive entry's bytes): the position that reads advance and seeks set is kept
// here the same for every kind, which only reads bytes at an offset.
class PositionedFile : public ContentFile {
  public:
    std::uint64_t size() const final { return size_; }
    std::size_t read(void* buffer, std::size_t bytes) final;
    bool seek(std::uint64_t position) final;
    std::uint64_t position() const final { return position_; }

  protected:
    explicit PositionedFile(std::uint64_t size) : size_(size) {}
    // Reads `bytes` at `offset` into `buffer`, never past the size; how many were read, fewer only when
    // reading fails.
    virtual std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t bytes) = 0;

  private:
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};

class ContentSource {
  public:
    virtual ~ContentSource() = default;

    // Resolves `written` to the source's own name for it (the folder's: the path by the content path
    // rules, relative to the working directory when written so), confined. Found for a file or a folder;
    // `resolved` is the name looked for in every case, for messages.
    virtual ContentStatus locate(const std::string& written, std::string& resolved) const = 0;
    // Opens the regular file `written` names, refusing one larger than `maxBytes`.
    virtual ContentStatus open(const std::string& written, std::uint64_t maxBytes,
                               std::unique_ptr<ContentFile>& file) const = 0;
    // The size of the regular file `written` names, refusing one larger than `maxBytes`, for callers that
    // want no more than that. This default opens the file; a source that would have to unpack it first
    // (an archive) answers from its index instead.
    virtual ContentStatus measure(const std::string& written, std::uint64_t maxBytes,
                                  std::uint64_t& bytes) const;
    // The names (without folder) of the regular files directly inside the folder `written` names, in
    // byte order of their names; links to files outside the magazine are left out.
    virtual ContentStatus list(const std::string& written, std::vector<std::string>& names) const = 0;
    // The absolute path of the regular file `written` names, for handing to another program (Execute).
    // A source without files of the system's own (an archive) gives NotFound.
    virtual ContentStatus systemPath(const std::string& written, std::string& absolute) const = 0;
};

// The files below `root`, names resolved against the working directory: the magazine's own source is
// the one for "." (tests whose fixtures lie elsewhere use one for "/").
std::unique_ptr<ContentSource> folderContentSource(const std::string& root);

// The magazine's source: its folder, unless replaced.
const ContentSource& contentSource();
// Replaces the source (null: the magazine folder again).
void useContentSource(std::unique_ptr<ContentSource> source);

// The calls of contentSource() that nearly every caller wants.
ContentStatus openContent(const std::string& written, std::uint64_t maxBytes,
                          std::unique_ptr<ContentFile>& file);
// The whole file into `bytes` (left empty unless Found).
ContentStatus readContent(const std::string& written, std::uint64_t maxBytes, std::string& bytes);
// At most `maxBytes` from the start of the file, for those that read only a prefix (a larger file is
// not refused).
ContentStatus readContentPrefix(const std::string& written, std::uint64_t maxBytes, std::string& bytes);
// The file's size by contentSource().measure (0 unless Found).
ContentStatus contentFileSize(const std::string& written, std::uint64_t maxBytes, std::uint64_t& bytes);
ContentStatus listContent(const std::string& written, std::vector<std::string>& names);
// Found when `written` names a regular file.
ContentStatus contentFileStatus(const std::string& written);

}  // namespace quintora
