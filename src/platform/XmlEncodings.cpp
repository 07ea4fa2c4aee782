// On Linux libxml2 reaches every encoding through the C library's iconv.
#include "platform/XmlEncodings.h"

namespace quintora {

void registerSystemEncodings() {}

}  // namespace quintora
