#include <AIS_ColoredDrawer.hxx>
#include <Bnd_Box.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Prs3d_ShadingAspect.hxx>
#include <Prs3d_TextAspect.hxx>
#include <Standard_ConstructionError.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "fixtures/kernel/RoundSeamParts.h"
#include "fixtures/kernel/SeamParts.h"
#include "fixtures/model/ClearingObserver.h"
#include "fixtures/model/ViewShapes.h"
#include "workpieces/model/BeadFixtures.h"
#include "workpieces/model/ModelTexts.h"
#include "workpieces/model/SeamBuilders.h"
#include "workpieces/paths/ChannelPortColor.h"
#include "workpieces/paths/TSearchPath.h"
#include "workpieces/paths/TSeriesWeldData.h"

using namespace BeadFixtures;

namespace {

void expectBox(const Bnd_Box& box, const gp_Pnt& low, const gp_Pnt& high)
{
    EXPECT_LE(box.CornerMin().Distance(low), 1e-6);
    EXPECT_LE(box.CornerMax().Distance(high), 1e-6);
}

bool sameColor(const Quantity_Color& a, const Quantity_Color& b)
{
    return a.IsEqual(b);
}

gp_Pnt centreOf(const TopoDS_Shape& face)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.CentreOfMass();
}

Quantity_Color colorOf(const opencascade::handle<TViewShape>& shape)
{
    return shape->getColor();
}

opencascade::handle<TViewShape> onlyBead(TWeldSeam& seam)
{
    const std::vector<opencascade::handle<TViewShape>> beads = children(seam.getWeldShape());
    EXPECT_EQ(beads.size(), 1u);
    return beads.empty() ? opencascade::handle<TViewShape>() : beads.front();
}

// A series weld on the L corner, one section of 30 per port.
std::unique_ptr<TWeldSeam> seriesWeld(LWorkpiece& part, const std::vector<int>& ports)
{
    std::unique_ptr<TWeldSeam> seam = part.cornerSeam();
    auto* data = new TSeriesWeldData();
    for (std::size_t i = 0; i < ports.size(); ++i) {
        auto* section = new TWeldPath();
        section->init(
            TGeoCurve(gp_Pnt(50, 35.0 * i, 50), gp_Pnt(50, 35.0 * i + 30.0, 50)), part.workpiece.GetViewShape());
        section->setChannelPort(ports[i]);
        data->addWeldPath(section);
    }
    seam->setSeriesData(data);
    return seam;
}

} // namespace

// The cross-section fills the open side of the corner: a quarter disk of
// radius 3 there, a full disk away from the part, also when the L is turned
// so that the open side holds the probe circle's parameter origin.
TEST(WeldBead, CrossSectionIsTheFreeSideOfTheCorner)
{
    const struct {
        double degrees;
        bool corner;
        double area;
    } cases[] = {
        {0.0, true, quarter(3.0)},
        {-45.0, true, quarter(3.0)},
        {-20.0, true, quarter(3.0)},
        {30.0, true, quarter(3.0)},
        {0.0, false, disk(3.0)},
    };
    for (const auto& c : cases) {
        LWorkpiece part(c.degrees);
        std::unique_ptr<TWeldSeam> seam = c.corner ? part.cornerSeam() : part.seam(freeStart(), freeEnd());
        EXPECT_TRUE(seam->geneWeldBead());
        const opencascade::handle<TViewShape> bead = onlyBead(*seam);
        ASSERT_FALSE(bead.IsNull()) << c.degrees;
        const std::vector<TopoDS_Shape> pieces = parts(bead->Shape());
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(pieces[0].ShapeType(), TopAbs_FACE);
        EXPECT_EQ(pieces[2].ShapeType(), TopAbs_FACE);
        EXPECT_NEAR(area(pieces[0]), c.area, 1e-3) << c.degrees << (c.corner ? " corner" : " free");
        EXPECT_NEAR(area(pieces[2]), c.area, 1e-3) << c.degrees;
    }
}

TEST(WeldBead, CornerBeadLiesOutsideTheMaterialAlongTheSeam)
{
    LWorkpiece part;
    std::unique_ptr<TWeldSeam> seam = part.cornerSeam();
    seam->geneWeldBead();
    expectBox(ViewShapes::worldBox(onlyBead(*seam)), gp_Pnt(50, 0, 50), gp_Pnt(53, 100, 53));
}

// A workpiece moved after its seam was made: the bead is cut against the
// workpiece where it stands and drawn on the seam there.
TEST(WeldBead, FollowsAWorkpieceMovedAfterTheSeamWasMade)
{
    LWorkpiece part;
    std::unique_ptr<TWeldSeam> seam = part.cornerSeam();
    part.workpiece.addWeld(seam.get());
    const gp_Trsf move = ViewShapes::translation(300, -40, 25) * ViewShapes::rotationZ(90);
    part.workpiece.transformBy(move);
    seam->geneWeldBead();
    const opencascade::handle<TViewShape> bead = onlyBead(*seam);
    EXPECT_NEAR(startCapArea(bead), quarter(3.0), 1e-3);
    const gp_Pnt start = Solids::lSolidCornerStart().Transformed(move);
    const gp_Pnt end = Solids::lSolidCornerEnd().Transformed(move);
    const Bnd_Box box = ViewShapes::worldBox(bead);
    for (const gp_Pnt& p : {start, end})
        EXPECT_FALSE(box.IsOut(p));
    EXPECT_LE(box.SquareExtent(), start.SquareDistance(end) + 2 * 9.0 + 1e-3);
    // The label and the seam line stand on the seam as well.
    EXPECT_LE(seam->getLabel()->Position().Distance(gp_Pnt(50, 50, 50).Transformed(move)), 1e-9);
    opencascade::handle<TViewShape> line;
    seam->GetWeldLineViewShape(line);
    const Bnd_Box lineBox = ViewShapes::worldBox(line);
    for (const gp_Pnt& p : {start, end})
        EXPECT_FALSE(lineBox.IsOut(p));
}

// Along a curved inside corner (the foot of a cylinder standing on a plate)
// the bead keeps its quarter section and ends on the seam's end.
TEST(WeldBead, FollowsACurvedSeam)
{
    const SeamParts::ArcCorner foot = SeamParts::arcCorner(30.0, M_PI / 2);
    TWorkpiece workpiece;
    workpiece.SetViewShape(new TViewShape(foot.solid));
    TWeldSeam seam;
    seam.getWeldPath()->init(TGeoCurve(foot.seam, TUuid::createUuid()), workpiece.GetViewShape());
    seam.InitWorkpiece(&workpiece);
    seam.geneWeldBead();
    const std::vector<TopoDS_Shape> pieces = parts(onlyBead(seam)->Shape());
    ASSERT_EQ(pieces.size(), 3u);
    // The probe stands one unit along the tangent, where the cylinder has
    // curved away a little.
    EXPECT_NEAR(area(pieces[0]), quarter(3.0), 0.05);
    EXPECT_NEAR(area(pieces[2]), quarter(3.0), 0.05);
    // The end cap stands on the seam's end, on the free side (outside the
    // cylinder, above the plate).
    const Bnd_Box endCap = ViewShapes::boundingBox(pieces[2]);
    EXPECT_FALSE(endCap.IsOut(foot.seam->Value(foot.seam->LastParameter())));
    EXPECT_GE(endCap.CornerMin().Z(), -1e-6);
    EXPECT_GE(endCap.CornerMin().Y(), 30.0 - 0.05);
}

// The foot of a rod standing on a plate, taken whole, in halves and in
// quarters, as circles and as B-spline arcs that come to rest at an end (as
// exports write them): every piece gets its seam line and its bead, a quarter
// section on the free side (outside the rod, above the plate) at both ends.
// Before, an arc at rest at its start threw the kernel's "gp_Dir() - input
// vector has zero norm" out of the seam line and had no bead, and the end cap
// of a half circle was turned into the material.
TEST(WeldBead, ArcSeamsOfARodOnAPlateGetTheirLinesAndBeads)
{
    constexpr double radius = 8.0;
    const RoundSeamParts::RodInPlate rod = RoundSeamParts::rodInPlate(radius);
    const opencascade::handle<Geom_Circle> foot = new Geom_Circle(gp_Ax2(gp::Origin(), gp::DZ()), radius);
    const auto arc = [&](double from, double to) -> opencascade::handle<Geom_Curve> {
        return new Geom_TrimmedCurve(foot, from, to);
    };
    const auto atRestAtEnd = [&](double from, double to) {
        opencascade::handle<Geom_Curve> curve = RoundSeamParts::arcAtRest(radius, 0.0, from, to);
        curve->Reverse();
        return curve;
    };
    const struct {
        const char* what;
        opencascade::handle<Geom_Curve> curve;
    } cases[] = {
        {"whole circle", rod.seam.curve},
        {"first half", arc(0.0, M_PI)},
        {"second half", arc(M_PI, 2.0 * M_PI)},
        {"half, turning clockwise", (arc(M_PI / 2, 3.0 * M_PI / 2)->Reversed())},
        {"first quarter", arc(0.0, M_PI / 2)},
        {"last quarter", arc(3.0 * M_PI / 2, 2.0 * M_PI)},
        {"quarter at rest at its start", RoundSeamParts::arcAtRest(radius, 0.0, 0.0, M_PI / 2)},
        {"quarter at rest at its end", atRestAtEnd(M_PI, 3.0 * M_PI / 2)},
        {"short arc at rest at its start", RoundSeamParts::arcAtRest(radius, 0.0, 1.0, 1.5)},
    };
    TWorkpiece workpiece;
    workpiece.SetViewShape(new TViewShape(rod.solid));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TWeldSeam seam;
        seam.getWeldPath()->init(TGeoCurve(c.curve, TUuid::createUuid()), workpiece.GetViewShape());
        seam.InitWorkpiece(&workpiece);
        testing::internal::CaptureStdout();
        opencascade::handle<TViewShape> line;
        EXPECT_NO_THROW(seam.GetWeldLineViewShape(line));
        seam.geneWeldBead();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_FALSE(line.IsNull());
        EXPECT_EQ(parts(line->Shape()).size(), 3u);
        const std::vector<TopoDS_Shape> pieces = parts(onlyBead(seam)->Shape());
        ASSERT_EQ(pieces.size(), 3u);
        const gp_Pnt ends[2] = {c.curve->Value(c.curve->FirstParameter()), c.curve->Value(c.curve->LastParameter())};
        for (int end : {0, 1}) {
            const TopoDS_Shape& cap = pieces[end == 0 ? 0 : 2];
            EXPECT_NEAR(area(cap), quarter(3.0), 0.35) << "cap " << end;
            const gp_Pnt centre = centreOf(cap);
            EXPECT_LT(centre.Distance(ends[end]), 3.0) << "cap " << end;
            EXPECT_GT(std::hypot(centre.X(), centre.Y()), radius) << "cap " << end;
            EXPECT_GT(centre.Z(), 0.0) << "cap " << end;
        }
    }
}

// A seam curve that does not move (every pole in one point) gives no seam
// line and no bead, each with its message, and nothing is thrown.
TEST(WeldLine, ACurveThatDoesNotMoveGivesNoLine)
{
    TColgp_Array1OfPnt poles(1, 3);
    for (int i = 1; i <= 3; ++i)
        poles(i) = gp_Pnt(5, 5, 5);
    TWeldSeam seam;
    seam.setName("still");
    seam.getWeldPath()->init(TGeoCurve(new Geom_BezierCurve(poles), TUuid::createUuid()), new TViewShape());
    const opencascade::handle<TViewShape> before = new TViewShape();
    opencascade::handle<TViewShape> out = before;
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(seam.GetWeldLineViewShape(out));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, before);
    EXPECT_EQ(printed.rfind(std::string(ModelTexts::WeldLineNotBuilt) + "still: ", 0), 0u) << printed;
}

TEST(WeldBead, SecondBuildReplacesTheBeadWhenTheViewClearsIt)
{
    for (bool withObserver : {true, false}) {
        LWorkpiece part;
        std::unique_ptr<TWeldSeam> seam = part.cornerSeam();
        ClearingObserver view;
        if (withObserver)
            seam->AddObserver(&view);
        seam->geneWeldBead();
        seam->geneWeldBead();
        // Without the view's observer the old bead stays beside the new one.
        EXPECT_EQ(seam->getWeldShape()->childCount(), withObserver ? 1 : 2);
        const opencascade::handle<TViewShape> root = seam->getWeldShape();
        EXPECT_FALSE(root->NeedClear());
        EXPECT_TRUE(root->IsVisible());
        EXPECT_EQ(root->SelectionMode(), 0);
    }
}

// One weld whose bead cannot be built (unbound, or a probe wholly inside the
// material) keeps working without it.
TEST(WeldBead, AWeldWithoutBeadStillWorks)
{
    LWorkpiece part;
    std::unique_ptr<TWeldSeam> buried = part.seam(gp_Pnt(20, 0, 20), gp_Pnt(20, 100, 20));
    auto unbound = std::make_unique<TWeldSeam>();
    unbound->getWeldPath()->init(
        TGeoCurve(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd()), part.workpiece.GetViewShape());
    TWeldSeam empty;
    for (TWeldSeam* seam : {buried.get(), unbound.get(), &empty}) {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(seam->geneWeldBead());
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(seam->getWeldShape()->childCount(), 0);
        EXPECT_EQ(seam->Lables().size(), 1u);
        if (seam == buried.get()) {
            EXPECT_EQ(printed.rfind(ModelTexts::WeldBeadNotBuilt, 0), 0u) << printed;
        }
        Json::Value record;
        seam->ToJson(record);
        TWeldSeam reloaded;
        EXPECT_TRUE(reloaded.FromJson(record));
    }
}

TEST(WeldDisplay, Colours)
{
    LWorkpiece part;
    std::unique_ptr<TWeldSeam> series = seriesWeld(part, {1, 3, 5});
    series->geneWeldBead();
    const std::vector<opencascade::handle<TViewShape>> sections = children(series->getWeldShape());
    ASSERT_EQ(sections.size(), 3u);
    const Quantity_Color builtSecond = colorOf(sections[1]);
    series->getSeriesData()->getWeldPath(1)->setChannelPort(7);
    series->ChangeWeldColor();
    // A section without a bead leaves the others as they are.
    series->getSeriesData()->addWeldPath(new TWeldPath());
    series->ChangeWeldColor();

    std::unique_ptr<TWeldSeam> idle = part.cornerSeam();
    idle->getWeldPath()->setChannelPort(4);
    idle->setNeedWork(false);
    idle->geneWeldBead();
    const Quantity_Color idleBuilt = colorOf(onlyBead(*idle));
    std::unique_ptr<TWeldSeam> idleSeries = seriesWeld(part, {2, 6});
    idleSeries->geneWeldBead();
    idleSeries->setNeedWork(false);
    idleSeries->ChangeWeldColor();

    opencascade::handle<TViewShape> line, assist;
    series->GetWeldLineViewShape(line);
    series->setNearCurve(new TGeoCurve(gp_Pnt(80, 20, 50), gp_Pnt(80, 20, 100)));
    series->GetAssistLineViewShape(assist);
    const opencascade::handle<AIS_ColoredDrawer>* ball = line->CustomAspectsMap().Seek(parts(line->Shape()).at(1));
    ASSERT_NE(ball, nullptr);

    const Quantity_Color red(Quantity_NOC_RED), white(Quantity_NOC_WHITE);
    const struct {
        const char* what;
        Quantity_Color actual;
        Quantity_Color expected;
    } table[] = {
        {"section on port 1", colorOf(sections[0]), ChannelPortColor(1)},
        {"section on port 3 as built", builtSecond, ChannelPortColor(3)},
        {"section recoloured to port 7", colorOf(sections[1]), ChannelPortColor(7)},
        {"section on port 5", colorOf(sections[2]), ChannelPortColor(5)},
        {"bead selection highlight", sections[0]->HilightAttributes()->Color(), red},
        {"bead hover highlight", sections[0]->DynamicHilightAttributes()->Color(), red},
        {"weld not to be worked", idleBuilt, white},
        {"series weld not to be worked", colorOf(children(idleSeries->getWeldShape()).at(1)), white},
        {"weld to be worked again", (idle->setNeedWork(true), idle->ChangeWeldColor(), colorOf(onlyBead(*idle))),
            ChannelPortColor(4)},
        // 0x0099CC with 100 added to the green byte.
        {"seam line", colorOf(line), Quantity_Color(0.0, 253.0 / 255.0, 204.0 / 255.0, Quantity_TOC_RGB)},
        {"seam line start ball", (*ball)->ShadingAspect()->Color(), red},
        {"assist line", colorOf(assist), Quantity_Color(Quantity_NOC_YELLOW)},
        {"label", series->getLabel()->Attributes()->TextAspect()->Aspect()->Color(),
            Quantity_Color(Quantity_NOC_GREENYELLOW)},
    };
    for (const auto& row : table)
        EXPECT_TRUE(sameColor(row.actual, row.expected)) << row.what;
}

TEST(WeldLine, TubeWithABallAtEachEnd)
{
    LWorkpiece part;
    std::unique_ptr<TWeldSeam> seam = part.cornerSeam();
    opencascade::handle<TViewShape> line;
    seam->GetWeldLineViewShape(line);
    ASSERT_FALSE(line.IsNull());
    const std::vector<TopoDS_Shape> pieces = parts(line->Shape());
    ASSERT_EQ(pieces.size(), 3u);
    // Balls of radius 5 and 3 on the ends of the whole seam curve.
    EXPECT_NEAR(area(pieces[1]), 4.0 * M_PI * 25.0, 1e-3);
    EXPECT_NEAR(area(pieces[2]), 4.0 * M_PI * 9.0, 1e-3);
    const Bnd_Box box = ViewShapes::boundingBox(pieces[1]);
    EXPECT_FALSE(box.IsOut(Solids::lSolidCornerStart()));
}

TEST(AssistLine, TubeAlongTheNearCurveOrNothing)
{
    LWorkpiece part;
    std::unique_ptr<TWeldSeam> seam = part.cornerSeam();
    const opencascade::handle<TViewShape> before = new TViewShape();
    opencascade::handle<TViewShape> out = before;
    seam->GetAssistLineViewShape(out);
    EXPECT_EQ(out, before);

    seam->setNearCurve(new TGeoCurve(gp_Pnt(80, 20, 50), gp_Pnt(80, 20, 100)));
    seam->GetAssistLineViewShape(out);
    ASSERT_NE(out, before);
    expectBox(ViewShapes::boundingBox(out->Shape()), gp_Pnt(76, 16, 50), gp_Pnt(84, 24, 100));

    // A near curve whose ends meet has no chord to stand the tube's disk on.
    delete seam->getNearCurve();
    seam->setNearCurve(new TGeoCurve(new Geom_Circle(gp_Ax2(gp_Pnt(80, 20, 50), gp_Dir(0, 0, 1)), 10.0), TUuid()));
    const opencascade::handle<TViewShape> built = out;
    EXPECT_THROW(seam->GetAssistLineViewShape(out), Standard_ConstructionError);
    EXPECT_EQ(out, built);
}

TEST(WeldLabel, NameInUnicodeAtTheMiddleOfTheParameterRange)
{
    TWeldSeam seam;
    seam.setName(SeamBuilders::kGbkName);
    // Uneven parametrisation: the middle parameter is at x = 3, not at the
    // middle of the length (x = 5).
    TColgp_Array1OfPnt poles(1, 3);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(1, 0, 0);
    poles(3) = gp_Pnt(10, 0, 0);
    const opencascade::handle<Geom_Curve> curve = new Geom_BezierCurve(poles);
    seam.getWeldPath()->init(TGeoCurve(curve, TUuid::createUuid()), new TViewShape());
    seam.setLabelName();
    const opencascade::handle<AIS_TextLabel> label = seam.getLabel();
    ASSERT_FALSE(label.IsNull());
    const Standard_ExtString text = label->Text().ToExtString();
    ASSERT_EQ(label->Text().Length(), 3);
    EXPECT_EQ(text[0], 0x710A);
    EXPECT_EQ(text[1], 0x63A5);
    EXPECT_EQ(text[2], 0x7EC4);
    EXPECT_EQ(std::string(label->FontName().ToCString()), "SimHei");
    EXPECT_TRUE(
        sameColor(label->Attributes()->TextAspect()->Aspect()->Color(), Quantity_Color(Quantity_NOC_GREENYELLOW)));
    EXPECT_DOUBLE_EQ(label->Transparency(), 0.0);
    EXPECT_EQ(label->ZLayer(), Graphic3d_ZLayerId_TopOSD);
    EXPECT_EQ(label->DisplayMode(), 0);
    EXPECT_LE(label->Position().Distance(gp_Pnt(3, 0, 0)), 1e-12);
    // setLabelName does not notify; a seam without a working curve puts its
    // label at the origin.
    TWeldSeam bare;
    EXPECT_LE(bare.getCentralPnt().Distance(gp::Origin()), 0.0);
}

TEST(WeldBead, HidingKeepsTheLabel)
{
    LWorkpiece part;
    std::unique_ptr<TWeldSeam> seam = part.cornerSeam();
    ClearingObserver view;
    seam->AddObserver(&view);
    seam->geneWeldBead();
    const int updates = view.updates;
    seam->hideWeldBead();
    EXPECT_FALSE(seam->getWeldShape()->IsVisible());
    EXPECT_EQ(seam->Lables().size(), 1u);
    EXPECT_GT(view.updates, updates);
}

TEST(WeldBead, PoseLinesShownAndClearedForEveryPath)
{
    LWorkpiece part;
    std::unique_ptr<TWeldSeam> seam = part.cornerSeam();
    auto* search = new TSearchPath();
    seam->setSearchPath1(search);
    seam->setMoreMdlVisible(true);
    EXPECT_TRUE(seam->getWeldPath()->GetPoseLineViewShape()->IsVisible());
    EXPECT_TRUE(search->GetPoseLineViewShape()->IsVisible());
    seam->setMoreMdlVisible(false);
    EXPECT_FALSE(search->GetPoseLineViewShape()->IsVisible());
    seam->ClearShapes();
    EXPECT_TRUE(seam->getWeldShape()->NeedClear());
    EXPECT_TRUE(search->GetPoseLineViewShape()->NeedClear());
    EXPECT_TRUE(seam->getWeldPath()->GetPoseLineViewShape()->NeedClear());
}
