/*
 * Saves a display-shape tree as nested JSON records, rebuilds it from them, and makes two kinds of
 * marker shape. Export and load both recurse through the "childs" member, and a record without a
 * non-empty child array is a leaf. Each record holds a placement relative to its parent, so the
 * tree must be rebuilt with the same nesting. A record that cannot be read becomes a null handle,
 * which the parent group drops while its other children stay.
 */
#include "shapes/TViewShapeUtils.h"

#include <AIS_ColoredDrawer.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Prs3d_LineAspect.hxx>
#include <Prs3d_ShadingAspect.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Datum3D.hxx>
#include <gp_Ax2.hxx>
#include <json/value.h>

#include <cmath>
#include <string>

#include "bravix/DataHandle.h"
#include "bravix/JsonNumber.h"
#include "bravix/RecordMembers.h"

namespace {

constexpr double kAxisRadius = 1.25;
constexpr double kAxisLength = 50.0;
// Face boundaries of loaded shapes: near-black, 1 pixel.
constexpr double kBoundaryGrey = 5.0 / 255.0;

Json::Value colorToJson(const Quantity_Color& color)
{
    Json::Value json(Json::arrayValue);
    json.append(JsonNumber::toJson(color.Red()));
    json.append(JsonNumber::toJson(color.Green()));
    json.append(JsonNumber::toJson(color.Blue()));
    return json;
}

// The colour a leaf is written with: its first face's custom colour, else its
// whole-shape colour (which loading sets), else grey.
Quantity_Color leafColor(const TViewShape& leaf)
{
    try {
        TopExp_Explorer face(leaf.Shape(), TopAbs_FACE);
        if (face.More()) {
            // Only the first face is asked, so a leaf whose faces differ in colour is written with
            // one of them.
            if (const opencascade::handle<AIS_ColoredDrawer>* aspect = leaf.CustomAspectsMap().Seek(face.Current())) {
                if (!aspect->IsNull() && !(*aspect)->ShadingAspect().IsNull())
                    return (*aspect)->ShadingAspect()->Color(Aspect_TOFM_FRONT_SIDE);
            }
        }
    } catch (const Standard_Failure&) {
        // An unreadable aspect falls back to the plain colours below.
    }
    if (leaf.HasColor())
        return leaf.getColor();
    return Quantity_Color(Quantity_NOC_GRAY);
}

const std::string kRecord = "display shape record: ";

// Missing components read as 0; anything else must be a number in 0..1.
Quantity_Color readColor(const Json::Value& json)
{
    if (!json.isNull() && !json.isArray())
        throw bravix::RecordMembers::RecordError(kRecord + "\"color\" is not an array");
    double rgb[3] = {0.0, 0.0, 0.0};
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        // An array that is too short yields null here: [0.2, 0.4] gives red 0.2, green 0.4 and
        // blue 0. Entries past the third are not read.
        const Json::Value& component = json.isNull() ? Json::Value::nullSingleton() : json[i];
        rgb[i] = bravix::RecordMembers::OrThrow::number(component, kRecord + "colour component", 0.0, 1.0);
    }
    // Quantity_TOC_RGB means linear components, the same space colorToJson reads from Red, Green
    // and Blue, so loading does not shift the colour.
    return Quantity_Color(rgb[0], rgb[1], rgb[2], Quantity_TOC_RGB);
}

opencascade::handle<TViewShape> loadLeaf(const Json::Value& json, const gp_Trsf& trsf, const TUuid& id)
{
    const std::string data = bravix::RecordMembers::OrThrow::text(json["data"], kRecord + "\"data\"");
    const Quantity_Color color = readColor(json["color"]);
    const TopoDS_Shape shape = DataHandle::StringToTopoDS(data);
    if (shape.IsNull())
        return {};
    opencascade::handle<TViewShape> leaf = new TViewShape(shape, TUuid::createUuid());
    leaf->SetLocalTransformation(new TopLoc_Datum3D(trsf));
    leaf->setId(id);
    leaf->setFaceColor(color);
    leaf->Attributes()->SetFaceBoundaryDraw(true);
    leaf->Attributes()->SetFaceBoundaryAspect(new Prs3d_LineAspect(
        Quantity_Color(kBoundaryGrey, kBoundaryGrey, kBoundaryGrey, Quantity_TOC_RGB), Aspect_TOL_SOLID, 1.0));
    return leaf;
}

opencascade::handle<TViewShape> loadRecord(const Json::Value& json)
{
    if (!json.isObject())
        return {};
    gp_Trsf trsf;
    DataHandle::JsonArrToTrsf(json["trsf"], trsf);
    const TUuid id = TUuid::fromStr(bravix::RecordMembers::OrThrow::text(json["uuid"], kRecord + "\"uuid\""));

    const Json::Value& childs = json["childs"];
    // Export writes "childs" of a leaf as an empty string, which is not an array and so leads
    // here.
    if (!childs.isArray() || childs.empty())
        return loadLeaf(json, trsf, id);

    opencascade::handle<TViewShape> group = new TViewShape(TopoDS_Shape(), TUuid::createUuid());
    group->setId(id);
    group->SetLocalTransformation(new TopLoc_Datum3D(trsf));
    for (const Json::Value& element : childs) {
        // Going through LoadFromJson rather than loadRecord catches a failure at this child;
        // otherwise one bad element would lose the whole group.
        const opencascade::handle<TViewShape> child = TViewShapeUtils::LoadFromJson(element);
        if (TViewShapeUtils::CheckShapeValid(child))
            group->AddChild(child);
    }
    // A group none of whose children loads is no shape: it would be written
    // back as an empty leaf.
    if (group->childCount() == 0)
        return {};
    return group;
}

// The cylinder's base is centred on the origin and it runs 50 along the direction, so the axes of
// genDirModel meet there.
opencascade::handle<TViewShape> axisCylinder(const gp_Dir& direction, Quantity_NameOfColor color)
{
    const TopoDS_Shape cylinder
        = BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), direction), kAxisRadius, kAxisLength).Shape();
    opencascade::handle<TViewShape> axis = new TViewShape(cylinder, TUuid::createUuid());
    axis->SetColor(color);
    return axis;
}

} // namespace

namespace TViewShapeUtils {

Json::Value exportToJson(opencascade::handle<TViewShape> shape, bool /*flag*/)
{
    Json::Value json;
    if (shape.IsNull())
        return json;
    json["uuid"] = shape->getId().to_string();
    json["trsf"] = DataHandle::TrsfToJsonArr(shape->LocalTransformation());
    if (shape->childCount() >= 1) {
        // Loading a group reads neither "data" nor "color"; the leaves carry both.
        json["data"] = "";
        json["color"] = colorToJson(shape->getColor());
        Json::Value& childs = json["childs"];
        // The temporary handle made from &child cannot free it, because the parent's child list
        // holds a reference too.
        shape->forEachChild([&childs](TViewShape& child) { childs.append(exportToJson(&child, true)); });
        return json;
    }
    json["data"] = DataHandle::TopoDSToBRepText(shape->Shape());
    json["color"] = colorToJson(leafColor(*shape));
    json["childs"] = "";
    return json;
}

opencascade::handle<TViewShape> LoadFromJson(const Json::Value& json)
{
    try {
        return loadRecord(json);
    } catch (const Standard_Failure&) {
        return {};
    } catch (const std::exception&) {
        // Json::Exception and the record checks above.
        return {};
    }
}

// A group passes on its child count alone, as its own CAD shape is null.
bool CheckShapeValid(opencascade::handle<TViewShape> shape)
{
    return !shape.IsNull() && (!shape->Shape().IsNull() || shape->childCount() > 0);
}

opencascade::handle<TViewShape> genDirModel()
{
    opencascade::handle<TViewShape> marker = new TViewShape(TopoDS_Shape(), TUuid::createUuid());
    marker->AddChild(axisCylinder(gp::DX(), Quantity_NOC_GREEN));
    marker->AddChild(axisCylinder(gp::DY(), Quantity_NOC_RED));
    marker->AddChild(axisCylinder(gp::DZ(), Quantity_NOC_BLUE));
    return marker;
}

opencascade::handle<TViewShape> geneTraceArrow(
    TopoDS_Shape arrow, gp_Pnt position, gp_Pnt euler, gp_Trsf trsf, Quantity_Color color)
{
    opencascade::handle<TViewShape> shape = new TViewShape(arrow, TUuid::createUuid());
    shape->SetColor(color);

    // trsf moves only the position; the arrow's orientation comes from the euler angles, in
    // radians, and ignores any rotation in trsf.
    const gp_Pnt p = position.Transformed(trsf);
    gp_Trsf toP;
    toP.SetTranslation(gp_Vec(gp::Origin(), p));
    gp_Trsf mirror;
    mirror.SetMirror(p);
    gp_Trsf rx, ry, rz;
    rx.SetRotation(gp_Ax1(p, gp::DX()), euler.X());
    ry.SetRotation(gp_Ax1(p, gp::DY()), euler.Y());
    rz.SetRotation(gp_Ax1(p, gp::DZ()), euler.Z());
    // The product applies right to left: move the origin to p, mirror through p, then turn about
    // Z, Y and X through p. With p = (10, 0, 0), euler.X() = pi / 2 and the other angles 0, the
    // arrow point (0, 0, 5) goes to (10, 0, 5), then (10, 0, -5), and ends at (10, 5, 0).
    shape->SetLocalTransformation(new TopLoc_Datum3D(rx * ry * rz * mirror * toP));
    return shape;
}

} // namespace TViewShapeUtils
