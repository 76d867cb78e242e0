// Seam extraction: on a plate carrying n welded uprights the cost per
// candidate edge must not grow with the number of faces; on an assembly of
// separate solids, k copies placed apart cost k times one.
#include <BRepBuilderAPI_Transform.hxx>
#include <benchmark/benchmark.h>
#include <gp_Trsf.hxx>

#include <memory>
#include <vector>

#include "fixtures/kernel/WeldParts.h"
#include "workpieces/model/TShapeAnalysis.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/model/TWorkpiecesManager.h"

namespace {

// Extracts the seams of `part` once per iteration, each time on a new
// workpiece in a new project; fails the run unless `seams` are found.
void extractEachIteration(benchmark::State& state, const TopoDS_Shape& part, int seams)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<TWorkpiecesManager>();
        auto* workpiece = new TWorkpiece();
        workpiece->SetViewShape(new TViewShape(part));
        manager->addWorkpiece(workpiece);
        manager->AddWeldGroup();
        state.ResumeTiming();
        TShapeAnalysis().extractWelds(workpiece->GetViewShape(), workpiece, manager.get());
        if (manager->CurWeldGroup()->getWeldCount() != seams)
            state.SkipWithError("wrong seam count");
        state.PauseTiming();
        manager->deleteAll();
        manager.reset();
        state.ResumeTiming();
    }
    state.counters["seams"] = seams;
}

void ExtractWeldsOnPlateWithUprights(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    extractEachIteration(state, WeldParts::plateWithUprights(n), 2 * n);
}
BENCHMARK(ExtractWeldsOnPlateWithUprights)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// The assembly of two brackets and a tube on a plate, unfused, `copies`
// times side by side 1000 apart: 12 seams a copy.
void ExtractWeldsOnUnfusedAssemblies(benchmark::State& state)
{
    const int copies = static_cast<int>(state.range(0));
    std::vector<TopoDS_Shape> solids;
    for (int k = 0; k < copies; ++k) {
        gp_Trsf apart;
        apart.SetTranslation(gp_Vec(0.0, 1000.0 * k, 0.0));
        for (const TopoDS_Shape& solid : WeldParts::bracketAssemblySolids())
            solids.push_back(BRepBuilderAPI_Transform(solid, apart, true).Shape());
    }
    extractEachIteration(state, WeldParts::unfused(solids), 12 * copies);
}
BENCHMARK(ExtractWeldsOnUnfusedAssemblies)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
