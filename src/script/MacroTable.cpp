// The macro table.
#include "script/MacroTable.h"

namespace quintora {

void MacroTable::define(const std::string& name, const std::string& text) {
    macros_[name] = text;
}

const std::string* MacroTable::find(const std::string& name) const {
    const auto it = macros_.find(name);
    // Points at the string inside the map, not at a copy; runCommandLine copies it before running
    // commands that could redefine the macro.
    return it == macros_.end() ? nullptr : &it->second;
}

MacroTable& macroTable() {
    static MacroTable table;
    return table;
}

}  // namespace quintora
