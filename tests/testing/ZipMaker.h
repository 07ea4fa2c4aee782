// Zip archives made for a test with libzip, including the hostile kinds a reader must survive: links,
// encrypted entries and names no archiver should write. Patching the bytes afterwards gives what libzip
// itself refuses to write (duplicate names, a directory that lies about sizes).
#pragma once

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace quintora {

struct ZipMember {
    enum class Kind { Deflated, Stored, Link, Encrypted };
    std::string name;
    std::string bytes;
    Kind kind = Kind::Deflated;
};

// The bytes of an archive holding `members` in order; "" when libzip refused to write it.
inline std::string makeZip(const std::vector<ZipMember>& members) {
    std::string path = (std::filesystem::temp_directory_path() / "quintora-zip-XXXXXX").string();
    int fd = ::mkstemp(path.data());
    if (fd < 0) return "";
    ::close(fd);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_TRUNCATE, &error);
    if (!archive) return "";
    bool ok = true;
    for (const ZipMember& member : members) {
        zip_source_t* source = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
        zip_int64_t index =
            source ? zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            ok = false;
            continue;
        }
        bool stored = member.kind == ZipMember::Kind::Stored || member.kind == ZipMember::Kind::Link;
        zip_set_file_compression(archive, index, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
        if (member.kind == ZipMember::Kind::Link)
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
        if (member.kind == ZipMember::Kind::Encrypted)
            ok = zip_file_set_encryption(archive, index, ZIP_EM_AES_256, "secret") == 0 && ok;
    }
    ok = zip_close(archive) == 0 && ok;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ::unlink(path.c_str());
    return ok ? bytes : "";
}

// Offsets of every header with the four-byte signature `signature` ("PK\1\2" central, "PK\3\4" local).
inline std::vector<std::size_t> zipHeaders(const std::string& zip, const char* signature) {
    std::vector<std::size_t> at;
    for (std::size_t i = zip.find(signature, 0, 4); i != std::string::npos; i = zip.find(signature, i + 1, 4))
        at.push_back(i);
    return at;
}

inline void putLittleEndian32(std::string& zip, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) zip[at + i] = char((value >> (8 * i)) & 0xff);
}

}  // namespace quintora
