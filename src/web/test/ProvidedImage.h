// For the browser build's test and benchmark modules: a picture made in the module, handed to the page's
// decoded images as if the page had decoded a file of that name.
#pragma once

#include <cstdint>

namespace quintora {

void provideImage(const char* name, int width, int height, const std::uint32_t* argb);

}  // namespace quintora
