#include "view/RectProbes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxStep = 10;
constexpr int kSmallSide = 8;

} // namespace

namespace RectProbes {

int step(double scale)
{
    const double raw = scale > 1.0 ? scale + 2.0 : 1.0 / scale + 2.0;
    // A degenerate scale (zero, NaN, negative) takes the widest step.
    if (!(raw >= 1.0 && raw < kMaxStep)) {
        return kMaxStep;
    }
    return static_cast<int>(raw);
}

std::vector<Pixel> probes(double scale, int x1, int y1, int x2, int y2)
{
    const int xmin = std::min(x1, x2);
    const int xmax = std::max(x1, x2);
    const int ymin = std::min(y1, y2);
    const int ymax = std::max(y1, y2);
    // Widths in 64 bits: corners far apart must not overflow.
    const long long width = static_cast<long long>(xmax) - xmin;
    const long long height = static_cast<long long>(ymax) - ymin;
    if (width <= kSmallSide && height <= kSmallSide) {
        return {{xmin, ymin}};
    }
    const int stride = step(scale);
    std::vector<Pixel> result;
    // Without width there is no diagonal, only the two vertical sides.
    if (width > 0) {
        const double k = static_cast<double>(height) / static_cast<double>(width);
        const double b = std::trunc(ymax - xmax * k);
        for (long long x = xmin + 1LL; x < xmax; x += stride) {
            const int column = static_cast<int>(x);
            result.emplace_back(column, static_cast<int>(std::trunc(column * k + b)));
            result.emplace_back(column, ymin);
            result.emplace_back(column, ymax);
        }
    }
    for (long long y = ymin + 1LL; y < ymax; y += stride) {
        result.emplace_back(xmin, static_cast<int>(y));
        result.emplace_back(xmax, static_cast<int>(y));
    }
    return result;
}

} // namespace RectProbes
