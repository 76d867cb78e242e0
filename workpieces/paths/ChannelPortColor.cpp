/*
 * Maps a port number to a fixed colour through a table built once, on the first call, with one
 * fallback colour for numbers outside it.
 */
#include "workpieces/paths/ChannelPortColor.h"

#include <array>

namespace {

Quantity_Color rgb(double r, double g, double b)
{
    return Quantity_Color(r, g, b, Quantity_TOC_RGB);
}

} // namespace

Quantity_Color ChannelPortColor(int port)
{
    static const std::array<Quantity_Color, 15> colors {{
        rgb(0.3019608, 1.0, 0.3019608),
        Quantity_Color(Quantity_NOC_NAVYBLUE),
        rgb(1.0, 0.65098, 0.82745),
        rgb(1.0, 1.0, 0.47451),
        rgb(1.0, 0.65098, 0.65098),
        rgb(0.65098, 0.30196, 1.0),
        rgb(0.30196, 0.65098, 0.65098),
        rgb(1.0, 0.65098, 0.47451),
        rgb(0.30196, 0.65098, 0.30196),
        rgb(1.0, 0.30196, 0.65098),
        rgb(0.30196, 0.65098, 1.0),
        rgb(0.30196, 1.0, 0.65098),
        rgb(1.0, 0.30196, 1.0),
        rgb(0.30196, 0.30196, 1.0),
        rgb(0.65098, 0.65098, 1.0),
    }};
    // Checked before the shift to a zero-based index: port 1 reads entry 0 and port 15 entry 14,
    // while 0, 16 and negative ports return here.
    if (port < 1 || port > static_cast<int>(colors.size()))
        return Quantity_Color(Quantity_NOC_CYAN);
    return colors[static_cast<std::size_t>(port - 1)];
}
