// Cost of the seam probes on a model that grows around the seam: a plate
// carrying N bosses, probed at the foot of the first boss.
#include <benchmark/benchmark.h>

#include <vector>

#include "bravix/ShapeHandleCurves.h"
#include "fixtures/kernel/Solids.h"
#include "shapes/TViewShape.h"

namespace {

opencascade::handle<Geom_Curve> firstBossFoot()
{
    return Solids::segment(gp_Pnt(10, 10, 0), gp_Pnt(30, 10, 0));
}

void setCounters(benchmark::State& state, const opencascade::handle<TViewShape>& view)
{
    TViewShape::ShapeMap faces;
    view->getAllFace(faces);
    state.counters["faces"] = faces.Extent();
}

void BM_GetAllAdjacentFace(benchmark::State& state)
{
    const opencascade::handle<TViewShape> view
        = new TViewShape(Solids::plateWithBosses(static_cast<int>(state.range(0))));
    const opencascade::handle<Geom_Curve> foot = firstBossFoot();
    for (auto _ : state) {
        std::vector<TopoDS_Shape> faces = view->GetAllAdjacentFace(foot, 0.1);
        benchmark::DoNotOptimize(faces);
    }
    setCounters(state, view);
}

// One weld-vector query at the middle of the seam, with the triangle tree
// built by an earlier query (as pose generation reuses it along a seam).
void BM_WeldVectorQuery(benchmark::State& state)
{
    const opencascade::handle<TViewShape> view
        = new TViewShape(Solids::plateWithBosses(static_cast<int>(state.range(0))));
    const opencascade::handle<Geom_Curve> foot = firstBossFoot();
    const std::vector<TopoDS_Shape> faces = view->GetAllAdjacentFace(foot, 0.1);
    const double middle = 0.5 * (foot->FirstParameter() + foot->LastParameter());
    std::vector<int> faceIndices;
    const std::vector<gp_Pnt> points
        = TViewShape::GetCircleAndFaceSection(ShapeHandle::makeProbeCircle(foot, middle, 5.0), faces, faceIndices);
    const gp_Pnt centre = foot->Value(middle);
    int first = 0, second = 0;
    if (!view->GetWeldVectorFromSectionPoints(centre, points, first, second)) {
        state.SkipWithError("no weld vector at the foot of the boss");
        return;
    }
    for (auto _ : state) {
        first = second = 0;
        const bool found = view->GetWeldVectorFromSectionPoints(centre, points, first, second);
        benchmark::DoNotOptimize(found);
    }
    setCounters(state, view);
}

} // namespace

BENCHMARK(BM_GetAllAdjacentFace)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeldVectorQuery)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
