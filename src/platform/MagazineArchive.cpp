/*
 * Serves the files of a magazine straight from a zip archive, held in a file or in memory. Both
 * ways of opening end in finish, which opens the zip and has index check each entry, find the
 * magazine's root and fill the maps of files and folders. An entry that breaks a rule is left out
 * and noted in findings_, while a broken limit on the whole archive or a missing magazine fails
 * the opening. Lookups then fold the content path in the same way as the map keys, so letter case
 * and slash direction do not matter. Data are unpacked only by read, which extract uses to write a
 * file to disk.
 */
#include "platform/MagazineArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace quintora {

namespace {

zip_t* handle(void* archive) {
    return static_cast<zip_t*>(archive);
}

// Only ASCII letters fold, so the result does not depend on the locale and the bytes of other
// characters stay as they are.
char foldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string folded(std::string text) {
    for (char& c : text) c = foldCase(c);
    return text;
}

// Empty parts are kept: "a//b" gives "a", "", "b", and "a/" gives "a", "". Even an empty path
// gives one part, so the result is never empty and front() may be called on it.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string path;
    for (const std::string& part : parts) path += (path.empty() ? "" : "/") + part;
    return path;
}

// A content path as the magazine folder would take it, folded to lower case: backslashes are separators,
// "." and empty components drop out, ".." goes up. False for a path that leaves the magazine or is absolute.
bool normalised(const std::string& contentPath, std::string& path, bool fold = true) {
    std::string converted = contentPath;
    for (char& c : converted) {
        if (c == '\\') c = '/';
    }
    // Tested after the conversion, so that a leading backslash counts as absolute too.
    if (!converted.empty() && converted.front() == '/') return false;
    std::vector<std::string> kept;
    for (const std::string& part : components(converted)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // "a/../b" becomes "b", but "a/../../b" finds nothing left to drop at its second ".."
            // and is refused.
            if (kept.empty()) return false;
            kept.pop_back();
            continue;
        }
        kept.push_back(fold ? folded(part) : part);
    }
    path = joined(kept);
    return true;
}

// Why an entry name (separators already slashes) could place a file outside the magazine, or "".
std::string unsafeName(const std::string& name) {
    if (name.empty()) return "has an empty name";
    if (name.front() == '/') return "has an absolute path";
    std::vector<std::string> parts = components(name);
    const std::string& first = parts.front();
    // Both "C:/x" and "c:x" are caught, as only the first two characters of the first component
    // count.
    if (first.size() >= 2 && first[1] == ':' &&
        ((first[0] >= 'A' && first[0] <= 'Z') || (first[0] >= 'a' && first[0] <= 'z')))
        return "starts with a drive letter";
    for (const std::string& part : parts) {
        if (part == "..") return "climbs out of its folder with \"..\"";
    }
    return "";
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    // An entry made on Unix has its file mode in the upper 16 bits of the attributes; for other
    // systems those bits are not read as a mode.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

std::string sizeText(std::uint64_t bytes) {
    // Only whole multiples are shortened: 2097152 becomes "2 MiB", while 2097153 stays "2097153
    // bytes".
    if (bytes >= (std::uint64_t(1) << 20) && bytes % (std::uint64_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// One write may take only part of the data, so the loop goes on from what was taken. An
// interrupted call is tried again; any other error, or a write of nothing, fails.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

MagazineArchive::~MagazineArchive() {
    // Closes the archive without writing anything. This runs before the members are destroyed, so
    // bytes_ still exists while libzip lets go of a source that points into it.
    if (archive_) zip_discard(handle(archive_));
}

std::unique_ptr<MagazineArchive> MagazineArchive::open(const std::string& path, std::string& whyNot,
                                                       const ArchiveLimits& limits) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &error);
    if (!source) {
        // The message is copied before zip_error_fini, which frees what the error holds.
        whyNot = std::string("cannot open the archive: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);
    return finish(std::unique_ptr<MagazineArchive>(new MagazineArchive), source, whyNot, limits);
}

std::unique_ptr<MagazineArchive> MagazineArchive::fromBytes(std::string bytes, std::string& whyNot,
                                                            const ArchiveLimits& limits) {
    std::unique_ptr<MagazineArchive> archive(new MagazineArchive);
    // The source refers to this buffer and does not copy it, so the bytes must reach their final
    // place first and stay unchanged for as long as the archive is open.
    archive->bytes_ = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &error);
    zip_error_fini(&error);
    if (!source) {
        whyNot = "cannot read the archive";
        return nullptr;
    }
    return finish(std::move(archive), source, whyNot, limits);
}

// Takes over the source. Once the zip is open the source belongs to it, and a failure in index
// releases both through the destructor.
std::unique_ptr<MagazineArchive> MagazineArchive::finish(std::unique_ptr<MagazineArchive> archive,
                                                         void* source, std::string& whyNot,
                                                         const ArchiveLimits& limits) {
    zip_source_t* zipSource = static_cast<zip_source_t*>(source);
    zip_error_t error;
    zip_error_init(&error);
    archive->archive_ = zip_open_from_source(zipSource, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive->archive_) {
        // libzip itself refuses two entries of exactly the same name, as an archive no archiver writes.
        whyNot = zip_error_code_zip(&error) == ZIP_ER_EXISTS
                     ? std::string("the archive holds two entries of the same name")
                     : std::string("not a readable zip archive: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        // A failed open leaves the source with its caller, so it is freed here; archive_ is null
        // and the destructor does nothing.
        zip_source_free(zipSource);
        return nullptr;
    }
    zip_error_fini(&error);
    if (!archive->index(limits, whyNot)) return nullptr;
    return archive;
}

void MagazineArchive::refuse(const std::string& entry, const std::string& message) {
    findings_.push_back({entry, message});
}

// Returning false rejects the whole archive; refuse drops a single entry and the loop goes on. The
// checks use the directory's figures alone, so nothing is unpacked here.
bool MagazineArchive::index(const ArchiveLimits& limits, std::string& whyNot) {
    zip_t* archive = handle(archive_);
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || std::uint64_t(count) > limits.entries) {
        whyNot = "the archive has more than " + std::to_string(limits.entries) + " entries";
        return false;
    }

    // Every safe file entry by its folded full path; the magazine's root is chosen among them below.
    std::map<std::string, Entry> all;
    std::map<std::string, std::string> names;  // the first entry's path for each folded path
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, i, ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            refuse("#" + std::to_string(i), "cannot be read from the central directory");
            continue;
        }
        std::string stored = st.name;
        std::string name = stored;
        for (char& c : name) {
            if (c == '\\') c = '/';
        }
        if (std::string why = unsafeName(name); !why.empty()) {
            refuse(stored, why);
            continue;
        }
        if (isSymbolicLink(archive, i)) {
            refuse(stored, "is a symbolic link");
            continue;
        }
        if (name.back() == '/') continue;  // a folder entry; folders follow from the files they hold
        // The first of two entries that one content path would name is the one served, whichever the
        // checks below make of it, so that no later entry can stand in for a refused one.
        std::string key, spelled;
        // Neither call can fail, since unsafeName has already turned away leading slashes and
        // "..". The key can still come out empty, for a name such as ".".
        normalised(name, key);
        normalised(name, spelled, false);
        if (key.empty()) {
            refuse(stored, "has an empty name");
            continue;
        }
        // The folded path finds the clash and the spelled one words the message: "Pic.bmp" after
        // "pic.bmp" differs in letter case, while "./pic.bmp" names the same file.
        auto [seen, first] = names.try_emplace(key, spelled);
        if (!first) {
            refuse(stored, seen->second == spelled ? "names the same file as an earlier entry"
                                                   : "differs only in letter case from " + seen->second);
            continue;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            refuse(stored, "is encrypted");
            continue;
        }
        // A size the directory does not give counts as 0; read then refuses the entry if it turns
        // out to hold any data.
        std::uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        std::uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        // Added before the limits on single entries, so an entry refused by those still counts
        // towards the total.
        total += size;
        if (total > limits.totalBytes) {
            whyNot = "the archive unpacks to more than " + sizeText(limits.totalBytes);
            return false;
        }
        if (size > limits.entryBytes) {
            refuse(stored, "unpacks to more than " + sizeText(limits.entryBytes));
            continue;
        }
        // Small files are exempt, as they can shrink a lot harmlessly. The division drops the
        // remainder: with a ratio of 100, 1000 bytes packed into 10 are refused and 999 are not.
        // The test for 0 comes first to keep the division valid.
        if (size >= limits.ratioFromBytes && (compressed == 0 || size / compressed >= limits.ratio)) {
            refuse(stored, "is compressed more than " + std::to_string(limits.ratio) + " to 1");
            continue;
        }
        all.emplace(key, Entry{i, stored, size});
    }

    // The magazine is where its document is: at the root, else in the one top folder that holds it (a
    // folder zipped by the desktop may come with a top folder of the zip tool's own beside it).
    const std::string document = "data/quintora.zrk";
    // Stays empty when the document is at the archive's root; otherwise it is the folded top
    // folder with its slash.
    std::string root;
    if (!all.count(document)) {
        std::vector<std::string> tops;
        for (const auto& [key, entry] : all) {
            std::size_t slash = key.find('/');
            // What follows the first slash must be exactly the document, so
            // "mag/data/quintora.zrk" counts and "a/mag/data/quintora.zrk" does not.
            if (slash != std::string::npos && key.substr(slash + 1) == document)
                tops.push_back(key.substr(0, slash + 1));
        }
        if (tops.size() != 1) {
            whyNot =
                tops.empty()
                    ? "the archive holds no magazine (no data/Quintora.ZRK at its root or in a top folder)"
                    : "the archive holds more than one magazine";
            return false;
        }
        root = tops.front();
        const std::string& stored = all.at(root + document).name;
        // The same folder as it was stored, with its separator: "Mag\data\Quintora.ZRK" gives
        // "Mag\". Map keys are cut by root, stored names by root_.
        root_ = stored.substr(0, stored.find_first_of("/\\") + 1);
    }

    for (auto& [key, entry] : all) {
        // Entries beside the magazine's top folder are left out without a finding.
        if (key.compare(0, root.size(), root) != 0) continue;
        std::string below = key.substr(root.size());
        // Each slash ends one enclosing folder: "a/b/c.txt" adds "a" and "a/b". This has to come
        // before below is moved into the map.
        for (std::size_t slash = below.find('/'); slash != std::string::npos;
             slash = below.find('/', slash + 1))
            folders_.insert(below.substr(0, slash));
        files_.emplace(std::move(below), std::move(entry));
    }
    return true;
}

// The common lookup for files. Null stands both for an unknown path and for one that leaves the
// magazine; the pointer leads into files_, which is filled only while opening.
const MagazineArchive::Entry* MagazineArchive::find(const std::string& contentPath) const {
    std::string key;
    if (!normalised(contentPath, key)) return nullptr;
    auto it = files_.find(key);
    return it == files_.end() ? nullptr : &it->second;
}

std::string MagazineArchive::entryName(const std::string& contentPath) const {
    const Entry* entry = find(contentPath);
    return entry ? entry->name : "";
}

// 0 means an empty file or no file at all; entryName tells the two apart.
std::uint64_t MagazineArchive::size(const std::string& contentPath) const {
    const Entry* entry = find(contentPath);
    return entry ? entry->size : 0;
}

bool MagazineArchive::isFolder(const std::string& contentPath) const {
    std::string key;
    // An empty key is the magazine's root, which is a folder although folders_ does not list it.
    return normalised(contentPath, key) && (key.empty() || folders_.count(key));
}

// Paths come in the order of the folded keys but in their stored spelling, with slashes and
// without the top folder.
std::vector<std::string> MagazineArchive::files() const {
    std::vector<std::string> paths;
    for (const auto& [key, entry] : files_) {
        std::string path = entry.name.substr(root_.size());
        std::replace(path.begin(), path.end(), '\\', '/');
        std::string spelled;
        normalised(path, spelled, false);
        paths.push_back(spelled);
    }
    return paths;
}

std::vector<std::string> MagazineArchive::filesIn(const std::string& contentPath) const {
    std::vector<std::string> names;
    std::string key;
    if (!normalised(contentPath, key)) return names;
    std::string prefix = key.empty() ? "" : key + "/";
    // The map is sorted, so all keys below the folder stand together from the first one not less
    // than the prefix. An empty prefix, for the root, matches from the start to the end.
    for (auto it = files_.lower_bound(prefix);
         it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        // A further slash means the file is in a subfolder, which is not listed.
        if (it->first.find('/', prefix.size()) != std::string::npos) continue;
        const std::string& stored = it->second.name;
        names.push_back(stored.substr(stored.find_last_of("/\\") + 1));
    }
    return names;
}

bool MagazineArchive::read(const std::string& contentPath, std::string& bytes, std::string& whyNot,
                           std::uint64_t maxBytes) const {
    const Entry* entry = find(contentPath);
    if (!entry) {
        whyNot = "no such file in the archive";
        return false;
    }
    // Checked before the buffer is allocated, so a file over the caller's limit costs no memory.
    if (entry->size > maxBytes) {
        whyNot = entry->name + " is larger than " + sizeText(maxBytes);
        return false;
    }
    zip_file_t* file = zip_fopen_index(handle(archive_), entry->index, 0);
    if (!file) {
        whyNot = entry->name + " cannot be read: " + zip_error_strerror(zip_get_error(handle(archive_)));
        return false;
    }
    // One byte more than the directory promises shows an entry whose data are longer than it says, so a
    // lying directory never costs more memory than its own figure.
    bytes.assign(entry->size + 1, '\0');
    std::uint64_t got = 0;
    bool failed = false;
    while (got < bytes.size()) {
        zip_int64_t n = zip_fread(file, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) break;
        got += std::uint64_t(n);
    }
    // The text belongs to the open entry, so it is copied before zip_fclose.
    std::string libraryMessage = failed ? zip_file_strerror(file) : "";
    zip_fclose(file);
    // Catches data that are too short as well as too long: for a promised 100 bytes, 60 end the
    // loop early, and 101 or more fill the extra byte.
    if (failed || got != entry->size) {
        whyNot = entry->name + (failed ? " cannot be read: " + libraryMessage
                                       : std::string(" holds other data than the archive's directory says"));
        bytes.clear();
        return false;
    }
    bytes.resize(got);
    return true;
}

// Writes to folder/index/name. The entry's index keeps files of the same name from different
// folders apart, while the last part keeps its stored name and extension. The folder itself must
// exist, as only the one below it is made.
bool MagazineArchive::extract(const std::string& contentPath, const std::string& folder, std::string& written,
                              std::string& whyNot) const {
    const Entry* entry = find(contentPath);
    if (!entry) {
        whyNot = "no such file in the archive";
        return false;
    }
    std::string place = folder + "/" + std::to_string(entry->index);
    std::string name = entry->name.substr(entry->name.find_last_of("/\\") + 1);
    std::string path = place + "/" + name;
    struct stat existing;
    // A regular file already there is taken as the earlier result and is not compared with the
    // archive. lstat does not follow links, so a symbolic link does not pass for one.
    if (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        written = path;
        return true;
    }
    std::string bytes;
    if (!read(contentPath, bytes, whyNot)) return false;
    if (::mkdir(place.c_str(), 0700) != 0 && errno != EEXIST) {
        whyNot = "cannot make " + place + ": " + std::strerror(errno);
        return false;
    }
    // O_EXCL makes the call fail if anything has taken the name since the check above, so no
    // existing file is overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        whyNot = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, bytes);
    // close comes first in the expression so that it runs even after a failed write. Its own
    // result counts because some write errors show up only then.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(path.c_str());
        whyNot = "cannot write " + path;
        return false;
    }
    written = path;
    return true;
}

}  // namespace quintora
