#pragma once

namespace artiko {

// Six doubles: a pose (x, y, z, rx, ry, rz with R = Rx*Ry*Rz) or the six
// joint values j1..j6.
struct TPoint6D {
    double v[6];

    // Index 0..5; anything else throws "TPoint6D out of range".
    double& operator[](int index);
    double operator[](int index) const;

    static TPoint6D FromArray(const double values[6]);
    void CopyTo(double out[6]) const;
};

} // namespace artiko
