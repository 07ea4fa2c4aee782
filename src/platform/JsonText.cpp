// JSON string literals for the page's small documents.
#include "platform/JsonText.h"

#include <cstdio>

namespace quintora {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned: where plain char is signed, bytes from 0x80 up would be negative and pass
    // the control-character test below.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

}  // namespace quintora
