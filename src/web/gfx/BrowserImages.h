// Images decoded by the browser. The page decodes every picture of the magazine before the player starts
// (the browser decodes only asynchronously, while the texture cache loads synchronously) and keeps the
// pixels by path; the cache takes them from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quintora {

// The pixels the page decoded for the file at `path` (as the file system names it), as ARGB rows of
// `width` pixels. False when the page decoded no such file.
bool decodedImage(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& argb);

}  // namespace quintora
