// A magazine played from its zip archive: the ContentSource over a MagazineArchive. Files are served from
// the archive's entries by the same content path rules as from a folder; nothing is unpacked, except the
// files Execute hands to another program, which are written to a private folder of this run (mode 0700
// under the system's temporary folder) and removed with the source. Every call may come from any
// thread; they take turns on the one archive.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/ContentSource.h"
#include "platform/MagazineArchive.h"

namespace quintora {

class ArchiveSource : public ContentSource {
  public:
    explicit ArchiveSource(std::unique_ptr<MagazineArchive> archive);
    ~ArchiveSource() override;
    ArchiveSource(const ArchiveSource&) = delete;
    ArchiveSource& operator=(const ArchiveSource&) = delete;

    // The archive's refused entries and its root; valid while the source lives.
    const MagazineArchive& archive() const { return *archive_; }
    // The private folder of this run, made with the source (mode 0700, empty until Execute extracts a
    // file into it) and removed with it; "" when it could not be made.
    const std::string& privateFolder() const { return privateFolder_; }

    // `resolved` is the entry's name below the magazine's top folder, slashes for separators (a content
    // path that names the same entry again), or the name as written when there is none.
    ContentStatus locate(const std::string& written, std::string& resolved) const override;
    // The entry is decompressed whole when opened; a larger entry than `maxBytes` is TooLarge.
    ContentStatus open(const std::string& written, std::uint64_t maxBytes,
                       std::unique_ptr<ContentFile>& file) const override;
    // The size the archive's directory gives, without inflating the entry.
    ContentStatus measure(const std::string& written, std::uint64_t maxBytes,
                          std::uint64_t& bytes) const override;
    ContentStatus list(const std::string& written, std::vector<std::string>& names) const override;
    // Extracts the file into the private folder and gives that path.
    ContentStatus systemPath(const std::string& written, std::string& absolute) const override;

  private:
    ContentStatus status(const std::string& written) const;

    std::unique_ptr<MagazineArchive> archive_;
    mutable std::mutex lock_;
    std::string privateFolder_;
};

}  // namespace quintora
