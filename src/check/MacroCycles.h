// Macros that call themselves, directly or through other macros. The player runs such a call until its
// nesting bound and then abandons the whole handler line, so every line that reaches one does nothing
// past that point: an error, reported once per cycle at the macro of the cycle defined first.
#pragma once

#include "check/MagazineModel.h"

namespace quintora {

void reportMacroCycles(MagazineModel& model);

}  // namespace quintora
