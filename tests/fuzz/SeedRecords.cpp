/*
 * Builds sample records in memory from kernel shapes, seams, paths, welds, groups and whole
 * projects, and turns them into text with the system's own writers. A lookup by family name picks
 * one builder, which makes its objects anew at each call and returns the texts in a fixed order.
 * The helpers build on each other: poses go into states, states into paths, curves and paths into
 * series, and a T-joint part into welds and groups. The weld parameter family takes another route,
 * through the record reader, and keeps what that writes back. Values such as 1/3 have no exact
 * binary form, so a writer that drops digits changes them.
 */
#include "fuzz/SeedRecords.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_OffsetCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "bravix/DataHandle.h"
#include "bravix/gpHandle.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/kernel/SeamParts.h"
#include "fixtures/kernel/StepFiles.h"
#include "fuzz/RecordReaders.h"
#include "shapes/TViewShapeUtils.h"
#include "workpieces/model/ModelOwnership.h"
#include "workpieces/model/ProjectFixtures.h"
#include "workpieces/model/SeamBuilders.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWorkpiecesManager.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TMarkPoint.h"
#include "workpieces/paths/TMultiPath.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPointData.h"

namespace {

// Gives different numbers for different i, so swapped or lost entries show up. For i = 2 the first
// point is (0.667, -0.286, 0.2) and the second is (pi/5, -0.5, 2). Keep i at -2 or above: below
// that the root is not a number, and at -3 the division is by zero.
LocEuler pose(double i)
{
    return LocEuler(gp_Pnt(i / 3.0, -i / 7.0, 0.1 * i), gp_Pnt(M_PI / (i + 3.0), -0.25 * i, std::sqrt(i + 2.0)));
}

// Fills both maps of a state, with two groups in the first. For v = 1 the joint holds 1/3, the
// gantry axis 1001, and the robot's pose is pose(1).
TGrpState state(double v)
{
    TGrpState s;
    s.groupStates["Robot1"]["ARM_J1"] = v / 3.0;
    s.groupStates["Gantry"]["Gantry_X1"] = 1000.0 + v;
    s.poses["Robot1"] = pose(v);
    return s;
}

// The shape must contain at least one face, since Current() is read without asking More() first.
// The face shares its geometry with the shape by handle, so the argument may be a temporary.
TopoDS_Face firstFace(const TopoDS_Shape& shape)
{
    return TopoDS::Face(TopExp_Explorer(shape, TopAbs_FACE).Current());
}

// Seam curves as workpiece edges give them: a line, an arc and a spline,
// with uncut curves and truncation faces of a plane and a cylinder.
std::vector<TGeoCurve> curves()
{
    TGeoCurve line(BRepBuilderAPI_MakeEdge(gp_Pnt(0.5, 1.0 / 3.0, 2), gp_Pnt(100, 20, 2)).Edge());
    line.GetTruncatedPlane()[0] = firstFace(BRepPrimAPI_MakeBox(10, 20, 30).Shape());
    // An arc from 0.2 to 2.0 rad on a circle of radius 25 with a tilted axis, so neither its ends
    // nor its directions line up with the world axes.
    TGeoCurve arc(BRepBuilderAPI_MakeEdge(
        GC_MakeArcOfCircle(gp_Circ(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 0.6, 0.8)), 25), 0.2, 2.0, true).Value())
                      .Edge());
    TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(5, 10).Shape();
    // Meshing stores a triangulation in the cylinder's faces, so the truncation face taken from it
    // carries one, while the box face above has none.
    BRepMesh_IncrementalMesh(cylinder, 1.0);
    arc.GetTruncatedPlane()[1] = firstFace(cylinder);
    TGeoCurve bspline(BRepBuilderAPI_MakeEdge(SeamParts::spline(), 2, 28).Edge());
    TGeoCurve offset(new Geom_OffsetCurve(SeamParts::spline(), 1.5, gp_Dir(0, 0, 1)), TUuid::createUuid());
    // Callers pick curves by position: 0 is the line, 1 the arc and 2 the bounded spline, so new
    // curves belong at the end. The last entry is default-constructed and covers a curve that was
    // given no data.
    return {line, arc, bspline, offset, TGeoCurve(gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 0)), TGeoCurve()};
}

// A workpiece placed off the origin, the model a path is bound to.
opencascade::handle<TViewShape> workpiece()
{
    opencascade::handle<TViewShape> model = new TViewShape(BRepPrimAPI_MakeBox(100, 50, 20).Shape());
    gp_Trsf placement;
    placement.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0.25);
    // Must come after SetRotation, which overwrites the whole transformation, translation
    // included. SetTranslationPart leaves the rotation as it is.
    placement.SetTranslationPart(gp_Vec(100.0 / 3.0, -5, 12));
    model->SetLocalTransformation(new TopLoc_Datum3D(placement));
    return model;
}

// Sets the fields that the path kinds have in common and returns the same object under its own
// type, so the call can sit inside recordText or have its address taken. With v = 3 the work
// points are pose(3) and pose(4), the initial point is pose(5), and the two state lists hold
// state(3) and state(4).
template <class Path>
Path& filled(Path& path, double v)
{
    path.setWorkPts({pose(v), pose(v + 1)});
    std::vector<LocEuler> init = {pose(v + 2)};
    path.setInitPts(init);
    path.ChangeStateList().push_back(state(v));
    path.ChangeMoveList().push_back(state(v + 1));
    path.getArmNames().push_back("Robot1");
    path.setDistToStart(2.5);
    path.setDistToEnd(1.0 / 3.0);
    path.setSafeHeight(75.25);
    return path;
}

// The record of anything written with ToJson(Json::Value&).
template <class Record>
std::string recordText(Record& record)
{
    Json::Value json;
    record.ToJson(json);
    return DataHandle::JsonToString(json);
}

// One record per curve, the default-constructed one included. A curve's ToJson returns its value
// instead of filling an argument, so recordText does not fit here.
std::vector<std::string> curveRecords()
{
    std::vector<std::string> records;
    for (const TGeoCurve& c : curves())
        records.push_back(DataHandle::JsonToString(c.ToJson()));
    return records;
}

// Writes each shape with both text writers, one after the other, so the ten shapes give twenty
// texts.
std::vector<std::string> shapeTexts()
{
    // The top lies at 1/3 + 30 = 30.333. The small cylinder fused on below runs from z = 30 to 38,
    // so it sinks 0.333 into the box and stands 7.667 above it; without an overlap or contact the
    // result would be two separate solids.
    TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-1, 2.5, 1.0 / 3.0), 10, 20, 30).Shape();
    TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(5, 10).Shape();
    BRepMesh_IncrementalMesh(cylinder, 1.0);
    TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(gp_Pnt(3, 4, 5), 7).Shape();
    // Swept faces: surfaces of extrusion and revolution over a spline.
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(SeamParts::spline()).Edge();
    TopoDS_Shape prism = BRepPrimAPI_MakePrism(edge, gp_Vec(0, 0, 10)).Shape();
    // Turns the edge by 1 rad, not a full turn, about an axis parallel to X at y = -20, which
    // gives an open surface with its own start and end edges.
    TopoDS_Shape revol = BRepPrimAPI_MakeRevol(edge, gp_Ax1(gp_Pnt(0, -20, 0), gp_Dir(1, 0, 0)), 1.0).Shape();
    // Continuities between faces (a fused part) and polygons of a free wire.
    TopoDS_Shape fused
        = BRepAlgoAPI_Fuse(box, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(4, 12, 30), gp::DZ()), 3, 8).Shape()).Shape();
    // Stores on the edges how smoothly the neighbouring faces meet, so the fused part carries that
    // data into its texts.
    BRepLib::EncodeRegularity(fused);
    TopoDS_Shape wire = BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)).Shape();
    BRepMesh_IncrementalMesh(wire, 0.1);
    std::vector<std::string> texts;
    // The explicit TopoDS_Shape around the face is needed: the elements of a braced list in a
    // range loop must all have one type, and a TopoDS_Face among them would not compile.
    for (const TopoDS_Shape& s : {box, cylinder, sphere, prism, revol, TopoDS_Shape(firstFace(cylinder)), fused, wire,
             box.Moved(StepFiles::flippedPlacement()), StepFiles::placedBoxes()[2]}) {
        texts.push_back(DataHandle::TopoDSToChar(s));
        texts.push_back(DataHandle::TopoDSToBRepText(s));
    }
    return texts;
}

std::vector<std::string> viewShapeRecords()
{
    // A box moved by a location whose matrix holds -0, displayed at that
    // placement, and a part as a STEP file brings it.
    opencascade::handle<TViewShape> flipped
        = new TViewShape(BRepPrimAPI_MakeBox(10, 20, 30).Shape().Moved(StepFiles::flippedPlacement()));
    flipped->SetLocalTransformation(new TopLoc_Datum3D(StepFiles::flippedPlacement()));
    const opencascade::handle<TViewShape> imported = new TViewShape(StepFiles::placedBoxes()[1]);
    TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 1, 0)), 5, 10).Shape();
    opencascade::handle<TViewShape> leaf = new TViewShape(BRepPrimAPI_MakeBox(10, 20, 30).Shape());
    // Quantity_Color keeps its components in single precision, so 1/3 is already rounded before
    // the record is written.
    leaf->SetColor(Quantity_Color(0.25, 0.5, 1.0 / 3.0, Quantity_TOC_RGB));
    opencascade::handle<TViewShape> other = new TViewShape(cylinder);
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(1, 1, 1), gp_Dir(0, 1, 1)), 0.3);
    other->SetLocalTransformation(new TopLoc_Datum3D(turn));
    // Has no geometry of its own, only two children, so its record is a nested one.
    opencascade::handle<TViewShape> group = new TViewShape();
    group->AddChild(leaf);
    group->AddChild(other);
    std::vector<std::string> records;
    // Runs after the group is put together, so leaf is written twice: once by itself and once
    // inside the group.
    for (const opencascade::handle<TViewShape>& shape : {leaf, group, flipped, imported})
        records.push_back(DataHandle::JsonToString(TViewShapeUtils::exportToJson(shape, true)));
    return records;
}

// Work, search and weld paths are bound by init to a workpiece and to the line, the arc and the
// spline in turn. The camera path gets a camera state instead, and the multi-pass path is built
// from its seven numbers. Each path has its own v, so their records differ in the shared fields
// too.
std::vector<std::string> pathRecords()
{
    const std::vector<TGeoCurve> seams = curves();
    TWorkPath work;
    work.init(seams[0], workpiece());
    TSearchPath search;
    search.init(seams[1], workpiece());
    TCameraPath camera;
    camera.setCameraState(state(9));
    TWeldPath weld;
    weld.init(seams[2], workpiece());
    weld.SetSmoothness(4);
    TMultiPath pass({1.0 / 3.0, 2, 3, 4, 5, 12.5, 3.7});
    return {recordText(filled(work, 1)), recordText(filled(search, 2)), recordText(filled(camera, 3)),
        recordText(filled(weld, 4)), recordText(filled(pass, 5))};
}

// Derives the fields from idx so that two marks differ. For idx = 3 the gantry point is (100, 2.5,
// -3) and selfRotate is 3/7; the factors 100.0 and 7.0 keep the arithmetic in doubles, where an
// integer division would drop the fraction.
TMarkPoint mark(int idx)
{
    TMarkPoint m;
    m.locEuler = pose(idx);
    m.idx = idx;
    m.gantryPnt = gp_Pnt(idx * 100.0 / 3.0, 2.5, -idx);
    m.selfRotate = idx / 7.0;
    return m;
}

std::vector<std::string> seriesRecords()
{
    const std::vector<TGeoCurve> seams = curves();
    TSeriesWeldData series;
    auto* search = new TSearchPath();
    // filled returns the object it was given, so this address is that of the heap object and stays
    // valid after the statement.
    series.addSearchPath(&filled(*search, 1));
    auto* camera = new TCameraPath();
    series.addSearchPath(&filled(*camera, 2));
    auto* weld = new TWeldPath();
    weld->init(seams[0], workpiece());
    series.addWeldPath(&filled(*weld, 3));
    // Gets no points or states, so the series holds an unfilled path next to the filled ones.
    series.addWeldPath(new TMultiPath({1, 2, 3, 4, 5, 6, 7}));
    series.addMarkPoint(mark(2));
    series.addMarkPoint(mark(5));
    TSeriesWeldData empty;
    return {recordText(series), recordText(empty)};
}

// This family has two kinds of record: seam ends, one with two curves and one with none, and a
// mark point.
std::vector<std::string> seamEndRecords()
{
    const std::vector<TGeoCurve> seams = curves();
    TWeldPointData corner(gp_Pnt(1.0 / 3.0, 2, 3));
    corner.cornerType = -1;
    corner.isCrossSearch = true;
    corner.curves = {seams[0], seams[1]};
    TWeldPointData freePoint(gp_Pnt(4, 5, 6));
    return {recordText(corner), recordText(freePoint), DataHandle::JsonToString(mark(3).ToJson())};
}

// Mixes the kinds of record this family takes: a filled and an empty group state, a pose, and two
// transformations, one with a scale factor and one without.
std::vector<std::string> stateRecords()
{
    gp_Trsf scaled;
    scaled.SetScale(gp_Pnt(1, 2, 3), 1.5);
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 2, 3)), 0.7);
    // The product applies the right-hand side first: scale by 1.5, then turn by 0.7 rad. Both
    // leave the point (1, 2, 3) in place, so the product does too.
    return {DataHandle::JsonToString(state(1).toJson()), DataHandle::JsonToString(TGrpState().toJson()),
        DataHandle::JsonToString(pose(2).ToJson()), DataHandle::JsonToString(gpHandle::trsf2jsonArr(turn * scaled)),
        DataHandle::JsonToString(gpHandle::trsf2jsonArr(turn))};
}

// The T-joint of two plates standing off the origin, with its welds freed
// with it.
struct TJointPart {
    TJointPart() : part(ProjectFixtures::workpiece(Solids::tJoint(), Solids::translation(0, 0, 100))) { }
    // A destructor's body runs before its members are released, so the part and its weld list
    // still exist while the welds are freed.
    ~TJointPart()
    {
        for (TWeldSeam* weld : part->getWeldList())
            ModelOwnership::destroy(weld);
    }
    TJointPart(const TJointPart&) = delete;
    TJointPart& operator=(const TJointPart&) = delete;
    TWeldSeam* seam() const { return ProjectFixtures::seam(part.get(), ProjectFixtures::tJointCorner()); }
    std::unique_ptr<TWorkpiece> part;
};

// Welds of every kind on the T-joint's inside corner: plain, in series, in
// two passes, found by a camera, and one filled with every kind of data.
std::vector<std::string> weldRecords()
{
    // Must outlive the loop below, because its destructor frees the welds in the part's list.
    const TJointPart joint;
    const ProjectFixtures::Corner corner = ProjectFixtures::tJointCorner();
    std::vector<std::string> records;
    for (TWeldSeam* weld : {joint.seam(), ProjectFixtures::seriesSeam(joint.part.get(), corner),
             ProjectFixtures::multiPassSeam(joint.part.get(), corner),
             ProjectFixtures::cameraSearchSeam(joint.part.get(), corner)})
        records.push_back(recordText(*weld));
    records.push_back(recordText(*SeamBuilders::fullSeam("4ptsSearch", joint.part->GetViewShape())));
    return records;
}

// A group of two paired welds in series and in two passes, with reset
// states; and a group without welds.
std::vector<std::string> groupRecords()
{
    // Declared before the group, so it is destroyed after it: the welds the group points to are
    // still alive when the group goes.
    const TJointPart joint;
    const ProjectFixtures::Corner corner = ProjectFixtures::tJointCorner();
    TWeldGroup group;
    group.SetName(SeamBuilders::kGbkName);
    group.SetUuid(TUuid::createUuid());
    TWeldSeam* series = ProjectFixtures::seriesSeam(joint.part.get(), corner);
    TWeldSeam* passes = ProjectFixtures::multiPassSeam(joint.part.get(), corner);
    // The pair is set on both welds, so the link can be followed from either side.
    series->setPairWeld(passes);
    passes->setPairWeld(series);
    group.AddWeld(series);
    group.AddWeld(passes);
    group.ChangeResetStates() = {state(1), state(2)};
    group.setStateValid(true);
    group.UpdateTraceShow();
    return {DataHandle::JsonToString(group.ToJson()), DataHandle::JsonToString(TWeldGroup().ToJson())};
}

// A small project, so each input loads fast: the T-joint with two welds in
// one group; and the empty project.
std::vector<std::string> projectRecords()
{
    TWorkpiecesManager manager;
    manager.setName("R1");
    manager.BindBench(TUuid::createUuid());
    // No TJointPart frees anything here: the part goes to the manager and the seams to its group
    // as plain pointers.
    TWorkpiece* part = ProjectFixtures::workpiece(Solids::tJoint(), Solids::translation(0, 0, 100));
    manager.addWorkpiece(part);
    TWeldGroup* group = manager.CurWeldGroup(manager.AddWeldGroup());
    group->AddWeld(ProjectFixtures::seam(part, ProjectFixtures::tJointCorner()));
    group->AddWeld(ProjectFixtures::seriesSeam(part, ProjectFixtures::tJointCorner()));
    // The filled project must stay first, because the record reader test takes the front record
    // and searches it for the first weld of the first group.
    return {manager.AllToText(), TWorkpiecesManager().AllToText()};
}

// Default weld parameters as seams write them: those of new seams, and of
// seams given every group (bench and weld angles, a search, corners).
std::vector<std::string> weldParamRecords()
{
    // Thirds are written with 17 significant digits, enough to name one double exactly, so parsing
    // loses nothing.
    const Json::Value every
        = JsonText::parse(R"({"weldWireLen": 12.5, "distToStart": 3, "distToEnd": 0.33333333333333331,
        "smoothness": 4, "channelPort": 2, "poseType": 1, "pushAngle": -7.5, "cornerChangeDist": 2.5,
        "cornerRadius": 8, "ManualRYRZ": true, "benchRY": 90, "benchRZ": -30.25, "TManualWeld": true,
        "pitchAngle": 45, "startPush": 3.3333333333333335, "endPush": -5, "selfRotate": 180, "TManualSearch": true,
        "searchHeight": 35.5, "searchStartParam": 0.1, "searchEndParam": 0.9, "LinearSearchPush": 0.5, "ScanType": 1,
        "searchType": 1})");
    std::vector<std::string> records;
    // The empty object changes no parameter and so yields the defaults; the second pass sets every
    // value listed above.
    for (const Json::Value& applied : {Json::Value(Json::objectValue), every}) {
        const std::optional<std::string> written
            = RecordReaders::load("weld_params", DataHandle::JsonToString(applied));
        // The reader returns one object with a member per kind of seam, and each member becomes a
        // record. If it refuses the parameters, "{}" stands in and adds no records; were both sets
        // refused, the seed test would fail on the empty family.
        const Json::Value kinds = JsonText::parse(written.value_or("{}"));
        for (const std::string& kind : kinds.getMemberNames())
            records.push_back(DataHandle::JsonToString(kinds[kind]));
    }
    return records;
}

} // namespace

namespace SeedRecords {

std::vector<std::string> of(const std::string& family)
{
    // Holds functions, not records, so a call builds just the family asked for. The keys must
    // match RecordReaders::families(), which the tests and the corpus writer walk.
    static const std::map<std::string, std::vector<std::string> (*)()> writers = {
        {"curve", curveRecords},
        {"shape_text", shapeTexts},
        {"view_shape", viewShapeRecords},
        {"path", pathRecords},
        {"series", seriesRecords},
        {"seam_end", seamEndRecords},
        {"state", stateRecords},
        {"weld", weldRecords},
        {"group", groupRecords},
        {"project", projectRecords},
        {"weld_params", weldParamRecords},
    };
    // An unknown name gives an empty list and no error; the seed test turns that into a failure
    // for a listed family without a writer.
    const auto writer = writers.find(family);
    return writer == writers.end() ? std::vector<std::string>() : writer->second();
}

} // namespace SeedRecords
