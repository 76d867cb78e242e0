#pragma once

// A plain 3D vector of doubles for hosts that exchange raw coordinates.
// The default constructor leaves the components unset.
class Vector3d {
public:
    Vector3d() = default;
    Vector3d(double x, double y, double z) : m_x(x), m_y(y), m_z(z) { }

    void set(double x, double y, double z)
    {
        m_x = x;
        m_y = y;
        m_z = z;
    }

    Vector3d operator+(const Vector3d& o) const { return Vector3d(m_x + o.m_x, m_y + o.m_y, m_z + o.m_z); }
    Vector3d operator-(const Vector3d& o) const { return Vector3d(m_x - o.m_x, m_y - o.m_y, m_z - o.m_z); }
    Vector3d Scalar(double k) const { return Vector3d(m_x * k, m_y * k, m_z * k); }
    double Dot(const Vector3d& o) const { return m_x * o.m_x + m_y * o.m_y + m_z * o.m_z; }
    // this x other
    Vector3d Cross(const Vector3d& o) const
    {
        return Vector3d(m_y * o.m_z - m_z * o.m_y, m_z * o.m_x - m_x * o.m_z, m_x * o.m_y - m_y * o.m_x);
    }

    double _x() const { return m_x; }
    double _y() const { return m_y; }
    double _z() const { return m_z; }

private:
    double m_x;
    double m_y;
    double m_z;
};
