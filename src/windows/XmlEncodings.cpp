// libxml2 for Windows is built without iconv, so it knows UTF-8, UTF-16 and ISO-8859-1 only; magazines
// made on Windows declare their code page ("windows-1252" and its neighbours). Those single-byte code
// pages are decoded here through the system's own tables, one byte to one character.
#include "platform/XmlEncodings.h"

#include <libxml/encoding.h>
#include <windows.h>

#include <array>
#include <string>

namespace quintora {

namespace {

// Each byte's character as UTF-8, from the system's table for `codePage`.
template <unsigned codePage>
const std::array<std::string, 256>& byteTable() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> built;
        for (int code = 0; code < 256; ++code) {
            const char in = static_cast<char>(code);
            wchar_t wide = 0;
            if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &in, 1, &wide, 1) != 1) wide = 0xFFFD;
            char utf8[4];
            const int length = WideCharToMultiByte(CP_UTF8, 0, &wide, 1, utf8, sizeof utf8, nullptr, nullptr);
            built[static_cast<std::size_t>(code)].assign(utf8, static_cast<std::size_t>(length));
        }
        return built;
    }();
    return table;
}

// libxml2's input conversion: as many whole characters as fit; the counts say how much was used.
template <unsigned codePage>
int decode(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
    const std::array<std::string, 256>& table = byteTable<codePage>();
    int read = 0;
    int written = 0;
    while (read < *inLength) {
        const std::string& character = table[in[read]];
        if (written + static_cast<int>(character.size()) > *outLength) break;
        for (char c : character) out[written++] = static_cast<unsigned char>(c);
        ++read;
    }
    *inLength = read;
    *outLength = written;
    return written;
}

template <unsigned codePage>
void registerCodePage(const char* name, const char* alias) {
    xmlRegisterCharEncodingHandler(xmlNewCharEncodingHandler(name, &decode<codePage>, nullptr));
    xmlAddEncodingAlias(name, alias);
}

}  // namespace

void registerSystemEncodings() {
    registerCodePage<1250>("windows-1250", "cp1250");
    registerCodePage<1251>("windows-1251", "cp1251");
    registerCodePage<1252>("windows-1252", "cp1252");
    registerCodePage<1253>("windows-1253", "cp1253");
    registerCodePage<1254>("windows-1254", "cp1254");
    registerCodePage<1255>("windows-1255", "cp1255");
    registerCodePage<1256>("windows-1256", "cp1256");
    registerCodePage<1257>("windows-1257", "cp1257");
    registerCodePage<1258>("windows-1258", "cp1258");
}

}  // namespace quintora
