// The shell's state record.
#include "app/AppState.h"

namespace quintora {

AppState& appState() {
    static AppState state;
    return state;
}

}  // namespace quintora
