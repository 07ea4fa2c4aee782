/*
 * Stores the items, macros and findings of one document for the checks to query and add to. Items
 * are added with their parent already present, and are then found by name through an index that
 * allows several items to share one. Findings pile up unsorted until they are taken.
 */
#include "check/MagazineModel.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace quintora {

ItemModel& MagazineModel::addItem(const XmlElement& element, std::string name, ItemModel* parent) {
    ItemModel& item = items_.emplace_back();
    item.element = element;
    item.name = std::move(name);
    item.parent = parent;
    if (parent != nullptr) parent->children.push_back(&item);
    // The item's own name is used here, since the parameter has been moved from.
    byName_.emplace(item.name, &item);
    return item;
}

bool MagazineModel::hasChildOf(const std::string& container, const std::string& child) const {
    // Names may repeat, so the children of every item bearing the container's name are searched.
    const auto [first, last] = byName_.equal_range(container);
    for (auto it = first; it != last; ++it) {
        for (const ItemModel* candidate : it->second->children) {
            if (candidate->name == child) return true;
        }
    }
    return false;
}

const MacroModel* MagazineModel::macro(const std::string& name) const {
    const auto found = macros_.find(name);
    return found == macros_.end() ? nullptr : &found->second;
}

MacroModel* MagazineModel::macro(const std::string& name) {
    const auto found = macros_.find(name);
    return found == macros_.end() ? nullptr : &found->second;
}

void MagazineModel::report(Finding::Severity severity, XmlPosition at, std::string message) {
    findings_.push_back(Finding{file_, at, severity, std::move(message)});
}

std::vector<Finding> MagazineModel::takeFindings() {
    std::vector<Finding> found = std::move(findings_);
    findings_.clear();
    // Document order; at one position, the order in which the line's commands were met.
    std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.at.line, a.at.column) < std::tie(b.at.line, b.at.column);
    });
    std::set<std::tuple<int, int, std::string>> seen;
    // Severity is not part of the key: of two findings with the same position and message, the
    // first reported stays.
    std::erase_if(
        found, [&seen](const Finding& f) { return !seen.emplace(f.at.line, f.at.column, f.message).second; });
    return found;
}

}  // namespace quintora
