// std::from_chars for double on every standard library the player is built with. The web build's libc++
// has the integer overloads only, so there the text goes through strtod, which reads the same decimal
// forms in the "C" locale that the browser build always runs in.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <version>

namespace quintora {

// Reads the decimal number filling [first, last) into `value`, as std::from_chars does: ptr is where the
// reading stopped, ec is result_out_of_range when the number does not fit a double (value unspecified
// then) and invalid_argument when nothing could be read.
inline std::from_chars_result parseDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    const auto consumed = static_cast<std::size_t>(end - text.c_str());
    if (consumed == 0) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + consumed, std::errc::result_out_of_range};
    value = read;
    return {first + consumed, std::errc{}};
#endif
}

}  // namespace quintora
