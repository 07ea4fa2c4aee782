// libxml2 for Windows is built without iconv, so by itself it knows UTF-8, UTF-16 and ISO-8859-x only;
// magazines made on Windows declare their code page ("windows-1252" and its neighbours, "Shift_JIS",
// "GBK", "Big5"...), and Japanese ones sent by mail "ISO-2022-JP". Those are decoded here through the
// system's own tables.
//
//   single-byte code pages   one byte to one character, from a table read once
//   double-byte code pages   a lead byte and the next make a character, converted by the system
//   ISO-2022-JP              escape sequences switch between ASCII and JIS X 0208; the JIS characters
//                            are the system's Shift_JIS (code page 932) ones, moved to their codes there
#include "platform/XmlEncodings.h"

#include <libxml/encoding.h>
#include <windows.h>

#include <array>
#include <initializer_list>
#include <string>

namespace quintora {

namespace {

constexpr unsigned kShiftJis = 932;

// libxml2's result for bytes that are no character of the encoding: the document does not load, as
// with iconv on Linux.
constexpr int kInvalidInput = -2;

// The UTF-8 of the character that the `length` bytes at `in` make in `codePage`; empty when they make none.
std::string characterOf(unsigned codePage, const unsigned char* in, int length) {
    wchar_t wide[2];
    const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(in),
                                          length, wide, 2);
    if (units <= 0) return {};
    char utf8[8];
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, units, utf8, sizeof utf8, nullptr, nullptr);
    return std::string(utf8, static_cast<std::size_t>(size > 0 ? size : 0));
}

// Copies `character` to the output unless it does not fit there.
bool put(const std::string& character, unsigned char* out, int outLength, int& written) {
    if (written + static_cast<int>(character.size()) > outLength) return false;
    for (char c : character) out[written++] = static_cast<unsigned char>(c);
    return true;
}

// Each byte's character as UTF-8, from the system's table for `codePage`.
template <unsigned codePage>
const std::array<std::string, 256>& byteTable() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> built;
        for (int code = 0; code < 256; ++code) {
            const unsigned char in = static_cast<unsigned char>(code);
            built[static_cast<std::size_t>(code)] = characterOf(codePage, &in, 1);
            if (built[static_cast<std::size_t>(code)].empty())
                built[static_cast<std::size_t>(code)] = "\xEF\xBF\xBD";
        }
        return built;
    }();
    return table;
}

// libxml2's input conversions: as many whole characters as fit; the counts say how much was used, and
// libxml2 hands the rest (a character cut at the end of its chunk too) to the next call.
template <unsigned codePage>
int decodeSingleByte(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
    const std::array<std::string, 256>& table = byteTable<codePage>();
    int read = 0;
    int written = 0;
    while (read < *inLength && put(table[in[read]], out, *outLength, written)) ++read;
    *inLength = read;
    *outLength = written;
    return written;
}

template <unsigned codePage>
int decodeDoubleByte(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
    int read = 0;
    int written = 0;
    int result = 0;
    while (read < *inLength) {
        const int size = IsDBCSLeadByteEx(codePage, in[read]) ? 2 : 1;
        if (read + size > *inLength) break;
        const std::string character = characterOf(codePage, in + read, size);
        if (character.empty()) {
            result = kInvalidInput;
            break;
        }
        if (!put(character, out, *outLength, written)) break;
        read += size;
    }
    *inLength = read;
    *outLength = written;
    return result < 0 ? result : written;
}

// The Shift_JIS bytes of the JIS X 0208 row and cell bytes `first` and `second` (each 0x21 to 0x7E).
std::array<unsigned char, 2> shiftJisOf(unsigned char first, unsigned char second) {
    unsigned lead = ((first - 0x21u) >> 1) + 0x81u;
    if (lead > 0x9F) lead += 0x40;
    unsigned trail = second + ((first & 1u) ? 0x1Fu : 0x7Eu);
    if ((first & 1u) && trail >= 0x7F) ++trail;
    return {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
}

// ISO-2022-JP keeps a state between its escape sequences, and libxml2's conversions keep none between
// calls: every call starts in ASCII, so a call gives back only what lies before the last point at which
// the text was in ASCII again. Text returns to ASCII before every line's end, so a call holds back at
// most the line it stops in.
int decodeIso2022Jp(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
    enum class Set { Ascii, Roman, Kanji, Katakana };
    Set set = Set::Ascii;
    int read = 0;
    int written = 0;
    int keptRead = 0;
    int keptWritten = 0;
    int result = 0;
    while (read < *inLength) {
        const unsigned char byte = in[read];
        if (byte == 0x1B) {
            if (read + 3 > *inLength) break;
            const unsigned char a = in[read + 1];
            const unsigned char b = in[read + 2];
            if (a == '(' && b == 'B') {
                set = Set::Ascii;
            } else if (a == '(' && b == 'J') {
                set = Set::Roman;
            } else if (a == '(' && b == 'I') {
                set = Set::Katakana;
            } else if (a == '$' && (b == '@' || b == 'B')) {
                set = Set::Kanji;
            } else {
                result = kInvalidInput;
                break;
            }
            read += 3;
        } else if (byte < 0x21 || byte == 0x7F) {
            // Controls and the space read the same in every set.
            if (!put(std::string(1, static_cast<char>(byte)), out, *outLength, written)) break;
            ++read;
        } else if (byte > 0x7F) {
            result = kInvalidInput;
            break;
        } else if (set == Set::Kanji) {
            if (read + 2 > *inLength) break;
            const unsigned char second = in[read + 1];
            if (second < 0x21 || second > 0x7E) {
                result = kInvalidInput;
                break;
            }
            const std::array<unsigned char, 2> bytes = shiftJisOf(byte, second);
            const std::string character = characterOf(kShiftJis, bytes.data(), 2);
            if (character.empty()) {
                result = kInvalidInput;
                break;
            }
            if (!put(character, out, *outLength, written)) break;
            read += 2;
        } else {
            std::string character(1, static_cast<char>(byte));
            if (set == Set::Katakana) {
                // The half-width katakana are Shift_JIS's single bytes 0xA1 to 0xDF.
                const unsigned char shifted = static_cast<unsigned char>(byte + 0x80);
                character = byte <= 0x5F ? characterOf(kShiftJis, &shifted, 1) : std::string();
            } else if (set == Set::Roman && (byte == 0x5C || byte == 0x7E)) {
                character = byte == 0x5C ? "\xC2\xA5" : "\xE2\x80\xBE";  // yen sign, overline
            }
            if (character.empty()) {
                result = kInvalidInput;
                break;
            }
            if (!put(character, out, *outLength, written)) break;
            ++read;
        }
        if (set == Set::Ascii) {
            keptRead = read;
            keptWritten = written;
        }
    }
    // A chunk that never returns to ASCII is given back whole rather than not at all, which libxml2
    // would take for the end of the text.
    if (keptRead == 0 && result == 0) {
        keptRead = read;
        keptWritten = written;
    }
    *inLength = keptRead;
    *outLength = keptWritten;
    if (result < 0 && keptRead > 0) result = 0;  // the next call, from the kept point, meets them again
    return result < 0 ? result : keptWritten;
}

// A new handler is registered by its making (so once only: libxml2 has room for 50, its own 22 among
// them, and frees one that finds no room although it still hands it back).
void registerEncoding(const char* name, xmlCharEncodingInputFunc decode,
                      std::initializer_list<const char*> aliases) {
    xmlNewCharEncodingHandler(name, decode, nullptr);
    for (const char* alias : aliases) xmlAddEncodingAlias(name, alias);
}

}  // namespace

void registerSystemEncodings() {
    registerEncoding("windows-1250", &decodeSingleByte<1250>, {"cp1250"});
    registerEncoding("windows-1251", &decodeSingleByte<1251>, {"cp1251"});
    registerEncoding("windows-1252", &decodeSingleByte<1252>, {"cp1252"});
    registerEncoding("windows-1253", &decodeSingleByte<1253>, {"cp1253"});
    registerEncoding("windows-1254", &decodeSingleByte<1254>, {"cp1254"});
    registerEncoding("windows-1255", &decodeSingleByte<1255>, {"cp1255"});
    registerEncoding("windows-1256", &decodeSingleByte<1256>, {"cp1256"});
    registerEncoding("windows-1257", &decodeSingleByte<1257>, {"cp1257"});
    registerEncoding("windows-1258", &decodeSingleByte<1258>, {"cp1258"});
    registerEncoding("windows-874", &decodeSingleByte<874>, {"cp874"});
    registerEncoding("KOI8-R", &decodeSingleByte<20866>, {});
    registerEncoding("KOI8-U", &decodeSingleByte<21866>, {});
    registerEncoding("IBM437", &decodeSingleByte<437>, {"cp437"});
    registerEncoding("IBM850", &decodeSingleByte<850>, {"cp850"});
    registerEncoding("IBM866", &decodeSingleByte<866>, {"cp866"});
    registerEncoding("Shift_JIS", &decodeDoubleByte<kShiftJis>, {"SJIS", "MS_Kanji", "windows-31j", "cp932"});
    registerEncoding("EUC-JP", &decodeDoubleByte<20932>, {});
    registerEncoding("GBK", &decodeDoubleByte<936>, {"GB2312", "cp936", "EUC-CN"});
    registerEncoding("EUC-KR", &decodeDoubleByte<949>, {"cp949", "UHC"});
    registerEncoding("Big5", &decodeDoubleByte<950>, {"cp950"});
    registerEncoding("ISO-2022-JP", &decodeIso2022Jp, {"csISO2022JP"});
}

}  // namespace quintora
