// Seam probes on large models: the adjacent faces of a seam on a bare part
// and on the same part inside a group of 1000 other boxes, and the
// concave-edge tests over every edge of a bolted assembly.
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>

#include <vector>

#include "fixtures/kernel/RoundSeamParts.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/model/CrowdedModels.h"
#include "shapes/TViewShape.h"

namespace {

// Arg 0: the bare L-shaped solid; arg 1000: the solid amid 1000 boxes. Both
// models are built (and meshed) before either runs, so that both run with
// the same memory in use.
const opencascade::handle<TViewShape>& lSolidModel(int boxes)
{
    static const opencascade::handle<TViewShape> bare = new TViewShape(Solids::lSolid());
    static const opencascade::handle<TViewShape> crowded = CrowdedModels::amidBoxes(Solids::lSolid(), 1000);
    for (const opencascade::handle<TViewShape>& model : {bare, crowded}) {
        BRepExtrema_TriangleSet triangles;
        model->Triangle(triangles);
    }
    return boxes == 0 ? bare : crowded;
}

void BM_GetAllAdjacentFace(benchmark::State& state)
{
    const opencascade::handle<TViewShape>& model = lSolidModel(static_cast<int>(state.range(0)));
    const opencascade::handle<Geom_Curve> corner
        = Solids::segment(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd());
    std::size_t found = 0;
    for (auto _ : state)
        found = model->GetAllAdjacentFace(corner, 0.1).size();
    state.counters["faces"] = static_cast<double>(found);
}
BENCHMARK(BM_GetAllAdjacentFace)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

// The bounded curves of every edge of the shape (edges without a 3D curve
// skipped).
std::vector<opencascade::handle<Geom_Curve>> edgeCurves(const opencascade::handle<TViewShape>& model)
{
    TViewShape::ShapeMap edges;
    model->getAllEdges(edges);
    std::vector<opencascade::handle<Geom_Curve>> curves;
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        double first = 0.0, last = 0.0;
        if (!BRep_Tool::Degenerated(edge) && !BRep_Tool::Curve(edge, first, last).IsNull())
            curves.push_back(Solids::edgeCurve(edge));
    }
    return curves;
}

// Every edge of an assembly of 6 bolted plates and 6 rods through
// brackets, tested as a workpiece does when it lists its seams. Arg 1
// converts every face and edge to NURBS first, as assemblies exported by
// many CAD systems arrive.
template <bool Sampled>
void BM_ConcaveEdgesOfAssembly(benchmark::State& state)
{
    const TopoDS_Shape assembly = RoundSeamParts::boltedAssembly(6);
    const opencascade::handle<TViewShape> model
        = new TViewShape(state.range(0) == 0 ? assembly : BRepBuilderAPI_NurbsConvert(assembly, true).Shape());
    const std::vector<opencascade::handle<Geom_Curve>> curves = edgeCurves(model);
    BRepExtrema_TriangleSet triangles;
    model->Triangle(triangles); // meshes the model once, outside the timing
    int concave = 0;
    for (auto _ : state) {
        concave = 0;
        for (const opencascade::handle<Geom_Curve>& curve : curves)
            concave += (Sampled ? model->IsConcaveEdgeABS(curve, false, {}) : model->IsConcaveEdge(curve)) ? 1 : 0;
    }
    state.counters["edges"] = static_cast<double>(curves.size());
    state.counters["concave"] = concave;
    state.counters["per_edge"] = benchmark::Counter(static_cast<double>(curves.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE(BM_ConcaveEdgesOfAssembly, true)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_TEMPLATE(BM_ConcaveEdgesOfAssembly, false)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
