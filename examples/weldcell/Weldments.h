#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <string>
#include <vector>

#include "CadParts.h"

// Parts whose solids come closer than this (mm) touch: they are welded
// together.
inline constexpr double kTouchDistance = 0.01;

// One workpiece of the cell: a CAD part that touches no other, or a
// weldment of parts that touch one another, directly or through others.
struct CadWorkpiece {
    // The part's name; "weldment 1", "weldment 2", ... for weldments of
    // several parts, numbered in the order of their first parts.
    std::string name;
    // The names of its parts, in file order.
    std::vector<std::string> parts;
    // Its parts' shapes, unfused, each placed relative to `placement` (a
    // lone part: its shape as defined). Lengths in millimetres.
    TopoDS_Shape shape;
    // Where its first part stands in the world.
    gp_Trsf placement;
};

// The workpieces of the parts (each placed by its placement), in the order
// of their first parts. Two parts touch when a solid of one (or the part
// itself, when it has no solid) comes closer than kTouchDistance to one of
// the other; a part inside another touches it too.
std::vector<CadWorkpiece> groupTouchingParts(const std::vector<CadPart>& parts);
