#pragma once

// Texts the shape layer prints on standard output, each followed by what the
// caller prints after it. Hosts and their logs match them byte for byte, so
// they never change (spellings included).
namespace korvel::ShapeTexts {
// A circle-face section that the kernel could not build (line end after it).
inline constexpr char SectionFailed[] = "error at checkWireSection";
// A circle-face section whose result is not a valid shape (line end after it).
inline constexpr char NoSection[] = "no Section. Adjacent face error or edge error. ";
// A leaf whose edge-face map could not be built (no line end).
inline constexpr char EdgeFaceMapFailed[] = "Exception catched by TViewShape::setEdgeFaceMap(...)";
// A leaf whose available edges could not be listed (no line end).
inline constexpr char AvlEdgeFailed[] = "Exception catched by TViewShape::getAvlEdge(...)";
} // namespace korvel::ShapeTexts
