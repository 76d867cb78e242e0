#include "workpieces/model/ProbeArc.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElCLib.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Circle.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Dir.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
// Crossings closer than this (radians) are one.
constexpr double kSameCrossing = 1e-5;
// Faces farther than this from the circle's box take no part.
constexpr double kNearGap = 1e-3;
// Below this cosine between the circle and a face normal the circle only
// touches the face.
constexpr double kTouch = 1e-6;
// How far out from the centre, as a share of the radius, a free stretch is
// checked to open onto the centre.
constexpr double kNearSeam = 0.1;

using ProbeArc::Arc;

// A point where the circle meets a face: +1 when it leaves the material there
// as the parameter grows, -1 when it enters, 0 when that cannot be told
// (it touches the face, or meets it on its boundary).
struct Crossing {
    double u;
    int turn;
};

} // namespace

// The solids of the material, each with its box and its faces with theirs;
// the kernel tools are built when a probe first needs them.
struct ProbeArc::Material::Data {
    struct Face {
        TopoDS_Face face;
        Bnd_Box box;
        std::unique_ptr<IntCurvesFace_Intersector> intersector;
        std::unique_ptr<BRepAdaptor_Surface> surface;
    };
    struct Solid {
        TopoDS_Shape solid;
        Bnd_Box box;
        std::vector<Face> faces;
        std::unique_ptr<BRepClass3d_SolidClassifier> classifier;
    };
    std::vector<Solid> solids;
};

namespace {

using Kept = ProbeArc::Material::Data;

// The solids of the material near the circle and their faces near it. Points
// are classified against the near solids, on demand only.
class NearMaterial {
public:
    NearMaterial(Kept& material, const Bnd_Box& region)
    {
        for (Kept::Solid& solid : material.solids) {
            // A solid may hold the circle with none of its faces near it.
            if (!solid.box.IsOut(region))
                solids.push_back(&solid);
            for (Kept::Face& face : solid.faces) {
                if (!face.box.IsOut(region))
                    faces.push_back(&face);
            }
        }
    }

    bool empty() const { return solids.empty(); }

    // Every crossing of the circle with the near faces, sorted and merged.
    std::vector<Crossing> crossings(const gp_Circ& circle) const
    {
        std::vector<Crossing> all;
        for (Kept::Face* face : faces)
            addCrossings(circle, *face, all);
        return merged(all);
    }

    bool inside(const gp_Pnt& point)
    {
        for (Kept::Solid* solid : solids) {
            if (!solid->classifier)
                solid->classifier = std::make_unique<BRepClass3d_SolidClassifier>(solid->solid);
            solid->classifier->Perform(point, Precision::Confusion());
            if (solid->classifier->State() == TopAbs_IN)
                return true;
        }
        return false;
    }

private:
    static void addCrossings(const gp_Circ& circle, Kept::Face& near, std::vector<Crossing>& out)
    {
        const TopoDS_Face& face = near.face;
        if (!near.intersector)
            near.intersector = std::make_unique<IntCurvesFace_Intersector>(face, Precision::Confusion());
        IntCurvesFace_Intersector& intersector = *near.intersector;
        intersector.Perform(new GeomAdaptor_Curve(new Geom_Circle(circle)), 0.0, kTwoPi);
        if (!intersector.IsDone()) {
            // A circle lying in the face's surface: the general section finds
            // where it meets the face.
            BRepAlgoAPI_Section section(BRepBuilderAPI_MakeEdge(circle).Edge(), face);
            if (!section.IsDone())
                throw Standard_Failure("the probe circle could not be sectioned with the workpiece");
            for (TopExp_Explorer it(section.Shape(), TopAbs_VERTEX); it.More(); it.Next())
                out.push_back({ElCLib::Parameter(circle, BRep_Tool::Pnt(TopoDS::Vertex(it.Current()))), 0});
            return;
        }
        if (!near.surface)
            near.surface = std::make_unique<BRepAdaptor_Surface>(face);
        const BRepAdaptor_Surface& surface = *near.surface;
        for (int i = 1; i <= intersector.NbPnt(); ++i) {
            const double u = intersector.WParameter(i);
            int turn = 0;
            if (intersector.State(i) == TopAbs_IN) {
                gp_Pnt point, onCircle;
                gp_Vec du, dv, along;
                surface.D1(intersector.UParameter(i), intersector.VParameter(i), point, du, dv);
                ElCLib::D1(u, circle, onCircle, along);
                gp_Vec normal = du.Crossed(dv);
                if (face.Orientation() == TopAbs_REVERSED)
                    normal.Reverse();
                if (normal.Magnitude() > Precision::Confusion()) {
                    const double cosine = normal.Normalized().Dot(along.Normalized());
                    turn = cosine > kTouch ? 1 : cosine < -kTouch ? -1 : 0;
                }
            }
            out.push_back({u < kTwoPi ? u : u - kTwoPi, turn});
        }
    }

    // Sorted, with crossings at one place (also across the origin) made one;
    // crossings there that disagree leave the turn unknown.
    static std::vector<Crossing> merged(std::vector<Crossing> all)
    {
        std::sort(all.begin(), all.end(), [](const Crossing& a, const Crossing& b) { return a.u < b.u; });
        std::vector<Crossing> out;
        for (const Crossing& c : all) {
            if (!out.empty() && c.u - out.back().u < kSameCrossing) {
                if (c.turn != out.back().turn)
                    out.back().turn = 0;
            } else {
                out.push_back(c);
            }
        }
        if (out.size() > 1 && out.back().u + kSameCrossing >= out.front().u + kTwoPi) {
            if (out.back().turn != out.front().turn)
                out.front().turn = 0;
            out.pop_back();
        }
        return out;
    }

    std::vector<Kept::Solid*> solids;
    std::vector<Kept::Face*> faces;
};

// The free arcs, chained in the circle's direction.
std::vector<Arc> chained(const std::vector<Arc>& free)
{
    std::vector<Arc> chains {free.front()};
    for (std::size_t i = 1; i < free.size(); ++i) {
        if (free[i].from <= chains.back().to + kSameCrossing)
            chains.back().to = free[i].to;
        else
            chains.push_back(free[i]);
    }
    // The last chain may run on over the origin into the first.
    if (chains.size() > 1 && chains.back().to + kSameCrossing >= chains.front().from + kTwoPi) {
        chains.front().from = chains.back().from;
        chains.front().to += kTwoPi;
        chains.pop_back();
    }
    return chains;
}

// Of several free stretches, the longest that opens onto the seam itself:
// behind plates thinner than the probe's radius the circle is free too, but
// the way there from the seam runs through the plates.
Arc freeSide(const gp_Circ& circle, std::vector<Arc> chains, NearMaterial& near)
{
    if (chains.size() > 1) {
        std::vector<Arc> open;
        for (const Arc& arc : chains) {
            const gp_Dir middle = ElCLib::Value((arc.from + arc.to) / 2.0, circle).XYZ() - circle.Location().XYZ();
            if (!near.inside(circle.Location().Translated(kNearSeam * circle.Radius() * gp_Vec(middle))))
                open.push_back(arc);
        }
        if (!open.empty())
            chains = open;
    }
    return *std::max_element(
        chains.begin(), chains.end(), [](const Arc& x, const Arc& y) { return x.span() < y.span(); });
}

} // namespace

namespace ProbeArc {

bool Arc::whole() const
{
    return span() >= kTwoPi - kSameCrossing;
}

Material::Material(const TopoDS_Shape& material) : kept(std::make_shared<Data>())
{
    for (TopExp_Explorer solid(material, TopAbs_SOLID); solid.More(); solid.Next()) {
        Data::Solid solidData {solid.Current(), {}, {}, nullptr};
        // The solid's box from its faces' boxes.
        for (TopExp_Explorer face(solid.Current(), TopAbs_FACE); face.More(); face.Next()) {
            Data::Face faceData {TopoDS::Face(face.Current()), {}, nullptr, nullptr};
            BRepBndLib::Add(faceData.face, faceData.box, false);
            solidData.box.Add(faceData.box);
            solidData.faces.push_back(std::move(faceData));
        }
        kept->solids.push_back(std::move(solidData));
    }
}

Arc outside(const gp_Circ& circle, const TopoDS_Shape& material)
{
    return outside(circle, Material(material));
}

Arc outside(const gp_Circ& circle, const Material& material)
{
    Bnd_Box region;
    BRepBndLib::Add(BRepBuilderAPI_MakeEdge(circle).Edge(), region);
    region.Enlarge(kNearGap);
    NearMaterial near(material.data(), region);
    if (near.empty())
        return {0.0, kTwoPi};

    const std::vector<Crossing> crossings = near.crossings(circle);
    if (crossings.empty()) {
        if (near.inside(ElCLib::Value(0.0, circle)))
            throw std::out_of_range("invalid vector subscript");
        return {0.0, kTwoPi};
    }
    std::vector<Arc> free;
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        const Crossing& start = crossings[i];
        const Crossing& end = crossings[(i + 1) % crossings.size()];
        const Arc arc {start.u, i + 1 < crossings.size() ? end.u : end.u + kTwoPi};
        // Leaving the material at its start and entering it at its end, the
        // arc is free; the reverse, it is material; otherwise its middle is
        // classified.
        bool isFree;
        if (start.turn > 0 && end.turn < 0)
            isFree = true;
        else if (start.turn < 0 && end.turn > 0)
            isFree = false;
        else
            isFree = !near.inside(ElCLib::Value((arc.from + arc.to) / 2.0, circle));
        if (isFree)
            free.push_back(arc);
    }
    if (free.empty())
        throw std::out_of_range("invalid vector subscript");
    return freeSide(circle, chained(free), near);
}

} // namespace ProbeArc
