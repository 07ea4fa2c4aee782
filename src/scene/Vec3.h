// Three 32-bit floats: positions, sizes, scales, centres and offsets in document units (the 1024 x 768
// back-buffer space, x to the right, y downwards), and the position every event and command carries.
#pragma once

namespace quintora {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

}  // namespace quintora
