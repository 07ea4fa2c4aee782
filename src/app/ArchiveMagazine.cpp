#include "app/ArchiveMagazine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/ArchiveSource.h"
#include "platform/Process.h"

namespace quintora {

namespace {

// 256 shifted left by 20 is 268,435,456 bytes; a file of exactly this size is still read into
// memory.
constexpr std::uintmax_t kArchiveInMemoryBytes = std::uintmax_t(256) << 20;

}  // namespace

bool isZipFile(const std::string& magazine) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(magazine, ec)) return false;
    std::ifstream in(magazine, std::ios::binary);
    char start[4] = {};
    in.read(start, sizeof start);
    // A file shorter than four bytes gives a shorter string, which equals neither signature. The
    // second signature begins an archive without entries.
    const std::string signature(start, std::size_t(in.gcount()));
    return signature == std::string("PK\3\4", 4) || signature == std::string("PK\5\6", 4);
}

bool useArchiveMagazine(const std::string& path, std::vector<Finding>& refused, std::string& root,
                        std::string& whyNot) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::string why;
    // An archive of ordinary size is read whole at once: libzip then reads entries from memory instead of
    // seeking in the file for every piece, and the player's threads wait less for one another.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::unique_ptr<MagazineArchive> archive;
    std::string bytes;
    if (!ec && size <= kArchiveInMemoryBytes) {
        // In one read: taken a character at a time, it cost about a millisecond per megabyte before the
        // first page.
        std::ifstream in(path, std::ios::binary);
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    archive = bytes.size() == size && !ec ? MagazineArchive::fromBytes(std::move(bytes), why)
                                          : MagazineArchive::open(path, why);
    if (!archive) {
        whyNot = "quintora: " + path + ": " + why;
        return false;
    }
    for (const ArchiveFinding& finding : archive->findings()) {
        refused.push_back(
            {name,
             {},
             Finding::Severity::Warning,
             "the entry " + quoted(finding.entry) + " " + finding.message + "; it is left out"});
    }
    root = archive->root();
    std::replace(root.begin(), root.end(), '\\', '/');
    auto source = std::make_unique<ArchiveSource>(std::move(archive));
    const std::string folder = source->privateFolder();
    if (folder.empty() || !enterFolder(folder)) {
        whyNot = "quintora: cannot make a private folder for " + path;
        return false;
    }
    useContentSource(std::move(source));
    return true;
}

}  // namespace quintora
