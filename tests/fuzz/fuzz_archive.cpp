// The archive reader on arbitrary bytes: opened from memory, every file it serves read back and one of
// them extracted, which must land inside the private folder it was given. The limits are smaller than a
// player's so that one input stays within the second it is given; what they refuse has its own tests.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/MagazineArchive.h"

namespace {

const std::string& privateFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quintora-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

void listFiles(const quintora::MagazineArchive& archive, const std::string& folder, int depth) {
    if (depth > 8) return;
    for (const std::string& name : archive.filesIn(folder)) {
        std::string path = folder.empty() ? name : folder + "/" + name;
        std::string bytes, whyNot;
        archive.read(path, bytes, whyNot, std::uint64_t(1) << 22);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quintora::ArchiveLimits limits;
    limits.totalBytes = std::uint64_t(64) << 20;
    limits.entryBytes = std::uint64_t(4) << 20;
    std::string whyNot;
    auto archive = quintora::MagazineArchive::fromBytes(
        std::string(reinterpret_cast<const char*>(data), size), whyNot, limits);
    if (!archive) return 0;
    for (const char* folder : {"", "data", "img", "data/music"}) listFiles(*archive, folder, 0);
    std::string bytes;
    archive->read("data\\Quintora.ZRK", bytes, whyNot);
    archive->isFolder("..\\data");

    const std::string& folder = privateFolder();
    std::string written;
    if (archive->extract("DATA/quintora.zrk", folder, written, whyNot)) {
        std::string relative = std::filesystem::path(written).lexically_relative(folder).string();
        if (relative.empty() || relative.compare(0, 2, "..") == 0) std::abort();
        std::filesystem::remove_all(std::filesystem::path(written).parent_path());
    }
    return 0;
}
