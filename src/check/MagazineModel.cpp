/*
 * Records items in a parent-child tree and a name index, then answers name lookups over that index
 * and the macro table.
 */
#include "check/MagazineModel.h"

namespace quintora {

ItemModel& MagazineModel::addItem(const XmlElement& element, std::string name, ItemModel* parent) {
    ItemModel& item = items_.emplace_back();
    item.element = element;
    item.name = std::move(name);
    item.parent = parent;
    if (parent != nullptr) parent->children.push_back(&item);
    // Reads item.name because `name` has been moved from; a repeated name adds another entry,
    // replacing none.
    byName_.emplace(item.name, &item);
    return item;
}

bool MagazineModel::hasChildOf(std::string_view container, std::string_view child) const {
    // Two items named alike are both searched; an unknown container gives an empty range, hence
    // false.
    const auto [first, last] = byName_.equal_range(container);
    for (auto it = first; it != last; ++it) {
        for (const ItemModel* candidate : it->second->children) {
            if (candidate->name == child) return true;
        }
    }
    return false;
}

const MacroModel* MagazineModel::macro(std::string_view name) const {
    const auto found = macros_.find(name);
    return found == macros_.end() ? nullptr : &found->second;
}

// Unlike operator[], a miss adds no empty macro.
MacroModel* MagazineModel::macro(std::string_view name) {
    const auto found = macros_.find(name);
    return found == macros_.end() ? nullptr : &found->second;
}

}  // namespace quintora
