#pragma once

#include <TopoDS_Shape.hxx>

#include <string_view>

// Checks of the kernel's two shape forms (BRep text, "CASCADE Topology"
// V3, and its binary form, V4: the forms this kernel writes) before its readers build from them, and
// of the shape they build. Shape texts come from project files, so they are
// checked as the curve texts are (see GeomText): every geometry record, every
// count against what the text can still hold, every number finite.
namespace ShapeText {

bool checkBRep(std::string_view text);
bool checkBinary(std::string_view bytes);

// True when a shape that was read may be used: every vertex point finite
// and a valid shape for the kernel's checker. (Orientations out of range,
// which the first walk over a shape would index a table with, are refused
// by the checks of the texts.)
bool acceptable(const TopoDS_Shape& shape);

} // namespace ShapeText
