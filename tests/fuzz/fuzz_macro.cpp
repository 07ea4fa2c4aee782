// Macro expansion on arbitrary text and arguments: the input up to its first line feed is the macro text,
// the rest the argument words.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/MacroEngine.h"
#include "script/WorkBudget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string text = input.substr(0, split);
    const std::string args = split == std::string::npos ? std::string() : input.substr(split + 1);
    const std::string expanded = quintora::expandMacro(text, args);
    if (expanded.size() > quintora::WorkBudget::kMaxExpandedText) __builtin_trap();
    return 0;
}
