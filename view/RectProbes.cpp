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
    if (xmax - xmin <= kSmallSide && ymax - ymin <= kSmallSide) {
        return {{xmin, ymin}};
    }
    const int stride = step(scale);
    std::vector<Pixel> result;
    // Without width there is no diagonal, only the two vertical sides.
    if (xmax > xmin) {
        const double k = static_cast<double>(ymax - ymin) / (xmax - xmin);
        const double b = std::trunc(ymax - xmax * k);
        for (int x = xmin + 1; x < xmax; x += stride) {
            result.emplace_back(x, static_cast<int>(std::trunc(x * k + b)));
            result.emplace_back(x, ymin);
            result.emplace_back(x, ymax);
        }
    }
    for (int y = ymin + 1; y < ymax; y += stride) {
        result.emplace_back(xmin, y);
        result.emplace_back(xmax, y);
    }
    return result;
}

} // namespace RectProbes
