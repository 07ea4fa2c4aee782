// What the checker knows about one document while it checks it: the items the loader would build (with
// their names and nesting), the macros it would define, the content files, and the findings so far.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "check/ContentFiles.h"
#include "check/Finding.h"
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

class MagazineModel {
  public:
    explicit MagazineModel(std::string file) : file_(std::move(file)) {}

    // An item as the loader builds it; `parent` null for a top-level one.
    ItemModel& addItem(const XmlElement& element, std::string name, ItemModel* parent);
    bool bears(const std::string& name) const { return byName_.count(name) != 0; }
    // Whether some item named `container` has a direct child named `child`.
    bool hasChildOf(const std::string& container, const std::string& child) const;
    const std::deque<ItemModel>& items() const { return items_; }

    std::map<std::string, MacroModel>& macros() { return macros_; }
    const MacroModel* macro(const std::string& name) const;
    MacroModel* macro(const std::string& name);

    ContentFiles& files() { return files_; }

    void report(Finding::Severity severity, XmlPosition at, std::string message);
    void error(XmlPosition at, std::string message) {
        report(Finding::Severity::Error, at, std::move(message));
    }
    void warning(XmlPosition at, std::string message) {
        report(Finding::Severity::Warning, at, std::move(message));
    }
    // The findings in document order, each once.
    std::vector<Finding> takeFindings();

  private:
    std::string file_;
    std::deque<ItemModel> items_;  // a deque, so that the pointers to items stay valid
    std::multimap<std::string, ItemModel*> byName_;
    std::map<std::string, MacroModel> macros_;
    ContentFiles files_;
    std::vector<Finding> findings_;
};

}  // namespace quintora
