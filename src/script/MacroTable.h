// The macros a document defines: name to command text with "{0}", "{1}" ... placeholders. Filled by the
// loader, never emptied (a reload replaces same-named texts and keeps the rest). Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace quintora {

class MacroTable {
  public:
    // Stores `text` under `name`, replacing an earlier text of that name.
    void define(const std::string& name, const std::string& text);

    // The text of `name`, or null. The pointer is valid until the next define.
    const std::string* find(const std::string& name) const;

    std::size_t size() const { return macros_.size(); }

  private:
    std::map<std::string, std::string> macros_;
};

// The process's macro table, read by runCommandLine and filled by the loader.
MacroTable& macroTable();

}  // namespace quintora
