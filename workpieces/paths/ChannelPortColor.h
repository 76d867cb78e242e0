#pragma once

#include <Quantity_Color.hxx>

// The fixed display colour of a channel port of the welding source (ports 1
// to 15; any other port gets cyan).
Quantity_Color ChannelPortColor(int port);
