#pragma once

#include <utility>
#include <vector>

// The hover probes of a rectangle pick, in probing order.
namespace RectProbes {

using Pixel = std::pair<int, int>;

// Pixel step between probes at the view's scale: 3 at scale 1, growing as
// the view zooms in or out, at most 10.
int step(double scale);

// A rectangle of at most 8 x 8 pixels gets one probe at its smaller corner.
// Otherwise, every `step` pixels: along x, a probe on the main diagonal and
// one on each horizontal side; then along y, one on each vertical side. The
// corners may be given in any order.
std::vector<Pixel> probes(double scale, int x1, int y1, int x2, int y2);

} // namespace RectProbes
