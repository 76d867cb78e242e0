/*
 * Gives the six-value point range-checked indexing and whole-array copies; the index operators
 * throw outside 0 to 5, while FromArray and CopyTo always touch six elements, so the caller's
 * array must have them.
 */
#include "kinematics/TPoint6D.h"

#include "kinematics/KinematicsErrors.h"

namespace artiko {

double& TPoint6D::operator[](int index)
{
    if (index < 0 || index > 5)
        throw KinematicsErrors::PointIndex;
    return v[index];
}

double TPoint6D::operator[](int index) const
{
    if (index < 0 || index > 5)
        throw KinematicsErrors::PointIndex;
    return v[index];
}

TPoint6D TPoint6D::FromArray(const double values[6])
{
    TPoint6D p;
    for (int k = 0; k < 6; ++k)
        p.v[k] = values[k];
    return p;
}

void TPoint6D::CopyTo(double out[6]) const
{
    for (int k = 0; k < 6; ++k)
        out[k] = v[k];
}

} // namespace artiko
