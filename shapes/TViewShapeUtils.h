#pragma once

#include <Quantity_Color.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <json/value.h>

#include "shapes/TViewShape.h"

// JSON of display-shape trees and the small marker shapes of pose lines.
//
// Tree record, one object per display shape:
//   "uuid"   identifier text
//   "data"   BRep text of a leaf's shape; "" for a group
//   "trsf"   local placement (DataHandle::TrsfToJsonArr)
//   "color"  [r, g, b], linear RGB 0..1
//   "childs" array of child records for a group (null when it has no
//            display-shape child); "" for a leaf
namespace TViewShapeUtils {

// The record of the tree rooted at shape; null for a null handle. A leaf's
// colour is that of its first face's custom aspect, else its whole-shape
// colour, else grey. `flag` has no effect. BRep texts and placements are
// written as they read back (DataHandle::TopoDSToBRepText, TrsfToJsonArr),
// so a tree loaded from a record this function wrote writes it again.
Json::Value exportToJson(opencascade::handle<TViewShape> shape, bool flag);

// A new tree built from a record; null when the record describes nothing
// displayable or cannot be read (unreadable BRep text, colour out of range,
// wrong JSON types). A group drops every child that comes back null or empty,
// and is null itself when none is left.
// Loaded leaves draw their face boundaries.
opencascade::handle<TViewShape> LoadFromJson(const Json::Value& json);

// True when shape is not null and presents a CAD shape or has children.
bool CheckShapeValid(opencascade::handle<TViewShape> shape);

// A group of three cylinders (radius 1.25, length 50) from the origin along
// +X (green), +Y (red) and +Z (blue), in that order.
opencascade::handle<TViewShape> genDirModel();

// A display shape of `arrow` placed at a pose: a point x of the arrow,
// modelled at the origin, ends at p - x and is then turned about p by
// Rz(euler.Z), then Ry(euler.Y), then Rx(euler.X), where p = position moved
// by trsf (the angles are not transformed).
opencascade::handle<TViewShape> geneTraceArrow(
    TopoDS_Shape arrow, gp_Pnt position, gp_Pnt euler, gp_Trsf trsf, Quantity_Color color);

} // namespace TViewShapeUtils
