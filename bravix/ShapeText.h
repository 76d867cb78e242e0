#pragma once

#include <TopoDS_Shape.hxx>

#include <string>
#include <string_view>

// Checks of the kernel's two shape forms (BRep text, "CASCADE Topology"
// V3, and its binary form, V4: the forms this kernel writes) before its readers build from them, and
// of the shape they build. Shape texts come from project files, so they are
// checked as the curve texts are (see GeomText): every geometry record, every
// count against what the text can still hold, every number finite. And the
// BRep text as it reads back, which the project writes.
namespace ShapeText {

bool checkBRep(std::string_view text);
bool checkBinary(std::string_view bytes);

// The BRep text that the kernel's writer gave, as the kernel's reader gives
// it back, so that a shape written, read and written again writes the same
// text: -0 in the placements of the Locations section is written 0 (the
// reader rebuilds them without the sign of zero); of the shape flags, the
// "checked" digit is written 0 (the reader does not read it) and so is the
// "free" one (the kernel freezes a shape once it is part of another: the
// reader every shape below the root, the model's compounds the root).
// Nothing else changes.
std::string settledBRep(std::string text);

// True when a shape that was read may be used: every vertex point finite
// and a valid shape for the kernel's checker. (Orientations out of range,
// which the first walk over a shape would index a table with, are refused
// by the checks of the texts.)
bool acceptable(const TopoDS_Shape& shape);

} // namespace ShapeText
