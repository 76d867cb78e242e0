#pragma once

// A plain 3D vector of doubles for hosts that exchange raw coordinates.
// The default constructor leaves the components unset.
class Vector3d {
public:
    Vector3d() = default;
    Vector3d(double x, double y, double z) : x_(x), y_(y), z_(z) { }

    void set(double x, double y, double z)
    {
        x_ = x;
        y_ = y;
        z_ = z;
    }

    Vector3d operator+(const Vector3d& o) const { return Vector3d(x_ + o.x_, y_ + o.y_, z_ + o.z_); }
    Vector3d operator-(const Vector3d& o) const { return Vector3d(x_ - o.x_, y_ - o.y_, z_ - o.z_); }
    Vector3d Scalar(double k) const { return Vector3d(x_ * k, y_ * k, z_ * k); }
    double Dot(const Vector3d& o) const { return x_ * o.x_ + y_ * o.y_ + z_ * o.z_; }
    // this x other
    Vector3d Cross(const Vector3d& o) const
    {
        return Vector3d(y_ * o.z_ - z_ * o.y_, z_ * o.x_ - x_ * o.z_, x_ * o.y_ - y_ * o.x_);
    }

    double _x() const { return x_; }
    double _y() const { return y_; }
    double _z() const { return z_; }

private:
    double x_;
    double y_;
    double z_;
};
