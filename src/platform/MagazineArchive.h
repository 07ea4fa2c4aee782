// A magazine packed as a zip archive, read in place with libzip. The archive is untrusted input: entries
// that could name a place outside the magazine, hide behind another name or inflate without bound are
// refused with a finding, and the rest of the magazine plays. Main thread only (libzip keeps one read
// position per archive).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quintora {

// The bounds that keep a hostile archive from costing more than a large real magazine would.
struct ArchiveLimits {
    // Entries in the central directory; an archive with more is refused as a whole.
    std::uint64_t entries = 65536;
    // The sum of the entries' uncompressed sizes as the central directory gives them; more refuses the
    // archive as a whole.
    std::uint64_t totalBytes = std::uint64_t(2) << 30;
    // One entry's uncompressed size; a larger entry is refused.
    std::uint64_t entryBytes = std::uint64_t(512) << 20;
    // Uncompressed size over compressed size, checked for entries of at least ratioFromBytes; a higher
    // ratio refuses the entry. Real pictures, sounds and texts stay far below it.
    std::uint64_t ratio = 200;
    std::uint64_t ratioFromBytes = std::uint64_t(1) << 20;
};

// Why an entry of an archive is not part of its magazine, by the entry's name as stored.
struct ArchiveFinding {
    std::string entry;
    std::string message;
};

class MagazineArchive {
  public:
    ~MagazineArchive();
    MagazineArchive(const MagazineArchive&) = delete;
    MagazineArchive& operator=(const MagazineArchive&) = delete;

    // The archive in the file `path`, or none with `whyNot` set: not a zip archive, beyond the limits, or
    // holding no magazine (data/Quintora.ZRK at its root or inside one top folder).
    static std::unique_ptr<MagazineArchive> open(const std::string& path, std::string& whyNot,
                                                 const ArchiveLimits& limits = {});
    // The same from the archive's bytes in memory.
    static std::unique_ptr<MagazineArchive> fromBytes(std::string bytes, std::string& whyNot,
                                                      const ArchiveLimits& limits = {});

    // Where the magazine sits in the archive: "" for the root, else its top folder with a slash.
    const std::string& root() const { return root_; }
    // Every entry that was refused, in the order of the central directory.
    const std::vector<ArchiveFinding>& findings() const { return findings_; }

    // The archive's entry name for a content path as documents write it (backslashes, "." and "..",
    // letter case that differs), or "" when the magazine has no such file. Paths that leave the magazine
    // name nothing.
    std::string entryName(const std::string& contentPath) const;
    // The uncompressed size the central directory gives for the file at the content path; 0 for none.
    std::uint64_t size(const std::string& contentPath) const;
    // Whether the content path names a folder of the magazine (one that holds at least one file).
    bool isFolder(const std::string& contentPath) const;
    // Every file of the magazine as a content path below its top folder, slashes for separators, in name
    // order of the folded paths.
    std::vector<std::string> files() const;
    // The names (not paths) of the files directly inside that folder, in name order.
    std::vector<std::string> filesIn(const std::string& contentPath) const;

    // The bytes of the file at the content path, at most `maxBytes`. False with `whyNot` set when there is
    // no such file, it is larger than `maxBytes`, its data do not match what the central directory says
    // (size or checksum) or do not decompress.
    bool read(const std::string& contentPath, std::string& bytes, std::string& whyNot,
              std::uint64_t maxBytes = UINT64_MAX) const;
    // Writes that file below `folder` (which the caller keeps private) as `folder`/N/NAME, N the entry's
    // index and NAME its last component, created new and never through a link; a second call for the same
    // entry gives the same file. False with `whyNot` set when it cannot be read or written.
    bool extract(const std::string& contentPath, const std::string& folder, std::string& written,
                 std::string& whyNot) const;

  private:
    struct Entry {
        std::uint64_t index = 0;
        std::string name;  // as stored, for messages
        std::uint64_t size = 0;
    };

    MagazineArchive() = default;
    // Opens the archive from libzip's source (taking it) and indexes it; none when either fails.
    static std::unique_ptr<MagazineArchive> finish(std::unique_ptr<MagazineArchive> archive, void* source,
                                                   std::string& whyNot, const ArchiveLimits& limits);
    bool index(const ArchiveLimits& limits, std::string& whyNot);
    void refuse(const std::string& entry, const std::string& message);
    const Entry* find(const std::string& contentPath) const;

    void* archive_ = nullptr;  // libzip's archive; opaque here to keep libzip out of callers
    std::string bytes_;        // the archive itself when it was given in memory
    std::string root_;
    std::vector<ArchiveFinding> findings_;
    std::map<std::string, Entry> files_;  // by path below the root, folded to lower case
    std::set<std::string> folders_;       // the same for every folder that holds a file
};

}  // namespace quintora
