// What a watched reload carries over to the new document so that the author stays on the page: the
// shown or hidden state of every item by name, and the keyboard target by name. Items that share a name
// are matched by their order among the items of that name.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace quintora {

struct KeptView {
    std::map<std::string, std::vector<bool>> shown;  // item name -> shown, per item of that name in order
    std::string targetName;                          // the keyboard target's name
    std::size_t targetIndex = 0;                     // its place among the items of that name
    bool hasTarget = false;
};

// The view of the scene now (after a document load: every item it built).
KeptView rememberView();

// Gives the items of the scene now the states `view` recorded for their names, and the keyboard target
// to the item of its name. True when at least one item of the scene had a recorded name (the page was
// kept); a redraw is asked for either way.
bool restoreView(const KeptView& view);

}  // namespace quintora
