#pragma once
// Drawing and text code of the windowing library may leave the upper halves of the wide
// vector registers in use, and on some processors every scalar floating-point
// instruction after it then runs several times slower. The Qt side of the platform
// resets them whenever it hands control back, so that the long numeric loops of its
// callers never meet that state; it costs nothing where there is nothing to reset.
void ResetVectorUnits();

// Resets the vector units when the scope ends.
class VectorUnitsGuard {
public:
    VectorUnitsGuard() = default;
    ~VectorUnitsGuard() { ResetVectorUnits(); }
    VectorUnitsGuard(const VectorUnitsGuard&) = delete;
    VectorUnitsGuard& operator=(const VectorUnitsGuard&) = delete;
};
