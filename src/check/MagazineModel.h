// What the checker knows about one document while it checks it: the items the loader would build (with
// their names and nesting), the macros it would define, the content files, and the findings so far.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "check/ContentFiles.h"
#include "check/Finding.h"
#include "check/FindingLog.h"
#include "platform/XmlDocument.h"

namespace quintora {

struct ItemModel {
    XmlElement element;
    std::string name;
    ItemModel* parent = nullptr;
    std::vector<ItemModel*> children;
};

struct MacroModel {
    XmlElement element;  // the last definition, whose text the table keeps
    std::string text;
    int mostWords = -1;  // the most argument words any call gives; -1 while no call was seen
};

// The macros by name, found by any view of one.
using MacroMap = std::map<std::string, MacroModel, std::less<>>;

class MagazineModel {
  public:
    explicit MagazineModel(std::string file) : findings_(std::move(file)) {}

    // An item as the loader builds it; `parent` null for a top-level one.
    ItemModel& addItem(const XmlElement& element, std::string name, ItemModel* parent);
    bool bears(std::string_view name) const { return byName_.find(name) != byName_.end(); }
    // Whether some item named `container` has a direct child named `child`.
    bool hasChildOf(std::string_view container, std::string_view child) const;
    const std::deque<ItemModel>& items() const { return items_; }

    MacroMap& macros() { return macros_; }
    const MacroModel* macro(std::string_view name) const;
    MacroModel* macro(std::string_view name);

    ContentFiles& files() { return files_; }

    // A finding; its kind is the line of the checker that reports it (see FindingLog).
    void error(XmlPosition at, std::string message, FindingKind kind = {__builtin_FILE(), __builtin_LINE()}) {
        findings_.add(kind, Finding::Severity::Error, at, std::move(message));
    }
    void warning(XmlPosition at, std::string message,
                 FindingKind kind = {__builtin_FILE(), __builtin_LINE()}) {
        findings_.add(kind, Finding::Severity::Warning, at, std::move(message));
    }
    // The findings in document order, each once, at most kMaxFindingsOfOneKind of a kind.
    std::vector<Finding> takeFindings() { return findings_.take(); }

  private:
    std::deque<ItemModel> items_;  // a deque, so that the pointers to items stay valid
    std::multimap<std::string, ItemModel*, std::less<>> byName_;
    MacroMap macros_;
    ContentFiles files_;
    FindingLog findings_;
};

}  // namespace quintora
