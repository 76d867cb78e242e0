#include "workpieces/paths/TTraceShow.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <Precision.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>

#include <utility>

namespace {

// Consecutive trace points closer than this are not worth a line of their own.
constexpr double kMinSegmentLength = 10.0;

} // namespace

TTraceShow::TTraceShow() : rootShape(new TViewShape()) { }

Quantity_Color TTraceShow::traceColor(int type)
{
    switch (type) {
    case Trace_ToBegin:
    case Trace_ToEnd:
        return Quantity_Color(Quantity_NOC_GREEN);
    case Trace_State:
        return Quantity_Color(Quantity_NOC_RED);
    default:
        return Quantity_Color(Quantity_NOC_YELLOW);
    }
}

void TTraceShow::InitAllTraces(
    std::vector<TracePair> traces, std::string armName, std::vector<int> newIndices, std::vector<int> /*indices2*/)
{
    Clear();
    for (const TracePair& trace : traces)
        states.insert(states.end(), trace.trace.begin(), trace.trace.end());
    indices = std::move(newIndices);

    for (const TracePair& trace : traces)
        drawTrace(trace, armName);

    rootShape->SetSelectionMode(-1);
    rootShape->SetVisible(false);
}

std::vector<opencascade::handle<TViewShape>> TTraceShow::Shapes()
{
    return {rootShape};
}

void TTraceShow::Display(bool show)
{
    rootShape->SetVisible(show);
    Update();
}

void TTraceShow::Clear()
{
    states.clear();
    indices.clear();
    clearDisplay();
}

void TTraceShow::clearDisplay()
{
    rootShape->SetNeedClear(true);
    Update();
    rootShape->SetNeedClear(false);
    // The view's observer detaches the children it removes from the view; the
    // ones still attached (no observer yet) are dropped here, so that a rebuild
    // never draws the old lines beside the new ones.
    while (!rootShape->Children().IsEmpty())
        rootShape->RemoveChild(rootShape->Children().First());
}

void TTraceShow::drawTrace(const TracePair& trace, const std::string& armName)
{
    if (trace.type == Trace_Bench)
        return;

    std::vector<gp_Pnt> points;
    points.reserve(trace.trace.size());
    for (const TGrpState& state : trace.trace)
        points.push_back(state.getLocEuler(armName).loc);

    BRep_Builder builder;
    TopoDS_Compound lines;
    builder.MakeCompound(lines);
    if (!points.empty()) {
        gp_Pnt last = points.front();
        for (std::size_t i = 1; i < points.size(); ++i) {
            const bool isLast = i + 1 == points.size();
            if (!isLast && points[i].Distance(last) <= kMinSegmentLength)
                continue;
            // A segment needs two distinct ends; a closing point on top of the
            // previous one adds nothing.
            if (points[i].Distance(last) <= Precision::Confusion())
                continue;
            builder.Add(lines, BRepBuilderAPI_MakeEdge(last, points[i]).Edge());
            last = points[i];
        }
    }

    opencascade::handle<TViewShape> child = new TViewShape(lines);
    child->SetColor(traceColor(trace.type));
    rootShape->AddChildWithCurrentTransformation(child);
}
