// The character encodings a document may declare beyond those libxml2 knows by itself.
#pragma once

namespace quintora {

// Makes the system's encodings known to libxml2 where libxml2 cannot reach them by itself. Linux's
// libxml2 has them through iconv already; Windows' registers the Windows code pages its magazines were
// written in. Called once, before the first document is parsed.
void registerSystemEncodings();

}  // namespace quintora
