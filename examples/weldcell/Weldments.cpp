#include "Weldments.h"

#include <BRepBndLib.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <cstddef>
#include <numeric>

namespace {

// A solid of a part where the part stands, with its box grown by the touch
// distance: parts whose boxes are apart cannot touch.
struct Piece {
    std::size_t part;
    TopoDS_Shape shape;
    Bnd_Box box;
};

std::vector<Piece> piecesOf(const std::vector<CadPart>& parts)
{
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const TopoDS_Shape placed = parts[i].shape.Moved(TopLoc_Location(parts[i].placement));
        std::vector<TopoDS_Shape> solids;
        for (TopExp_Explorer it(placed, TopAbs_SOLID); it.More(); it.Next())
            solids.push_back(it.Current());
        if (solids.empty())
            solids.push_back(placed);
        for (const TopoDS_Shape& solid : solids) {
            Bnd_Box box;
            BRepBndLib::Add(solid, box);
            box.Enlarge(kTouchDistance);
            pieces.push_back({i, solid, box});
        }
    }
    return pieces;
}

// A distance the kernel cannot measure counts as apart: the parts then
// stay workpieces of their own.
bool touch(const Piece& a, const Piece& b)
{
    if (a.box.IsOut(b.box))
        return false;
    try {
        // One solid inside another is at distance 0.
        const BRepExtrema_DistShapeShape distance(a.shape, b.shape);
        return distance.IsDone() && distance.Value() < kTouchDistance;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Union-find over the parts: each group is named by one of its parts.
class PartGroups {
public:
    explicit PartGroups(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), std::size_t {0}); }

    std::size_t find(std::size_t i)
    {
        while (parent_[i] != i)
            i = parent_[i] = parent_[parent_[i]];
        return i;
    }

    void join(std::size_t a, std::size_t b) { parent_[find(a)] = find(b); }

private:
    std::vector<std::size_t> parent_;
};

CadWorkpiece weldment(const std::vector<CadPart>& parts, const std::vector<std::size_t>& members, std::size_t number)
{
    const CadPart& first = parts[members.front()];
    if (members.size() == 1)
        return {first.name, {first.name}, first.shape, first.placement};
    CadWorkpiece result {"weldment " + std::to_string(number), {}, TopoDS_Shape(), first.placement};
    const gp_Trsf toFirst = first.placement.Inverted();
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (std::size_t m : members) {
        const CadPart& part = parts[m];
        result.parts.push_back(part.name);
        // The first part stands where the workpiece does, exactly.
        builder.Add(
            compound, m == members.front() ? part.shape : part.shape.Moved(TopLoc_Location(toFirst * part.placement)));
    }
    result.shape = compound;
    return result;
}

} // namespace

std::vector<CadWorkpiece> groupTouchingParts(const std::vector<CadPart>& parts)
{
    const std::vector<Piece> pieces = piecesOf(parts);
    PartGroups groups(parts.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const std::size_t a = pieces[i].part, b = pieces[j].part;
            if (groups.find(a) != groups.find(b) && touch(pieces[i], pieces[j]))
                groups.join(a, b);
        }

    // Members of each group in file order, groups in the order of their
    // first parts.
    std::vector<std::vector<std::size_t>> members;
    std::vector<std::size_t> slot(parts.size(), parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::size_t& s = slot[groups.find(i)];
        if (s == parts.size()) {
            s = members.size();
            members.emplace_back();
        }
        members[s].push_back(i);
    }
    std::vector<CadWorkpiece> workpieces;
    std::size_t weldments = 0;
    for (const std::vector<std::size_t>& group : members)
        workpieces.push_back(weldment(parts, group, group.size() > 1 ? ++weldments : 0));
    return workpieces;
}
