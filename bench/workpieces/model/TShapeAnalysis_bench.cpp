// Seam extraction on a plate carrying n welded uprights: the cost per
// candidate edge must not grow with the number of faces.
#include <benchmark/benchmark.h>

#include <memory>

#include "fixtures/kernel/WeldParts.h"
#include "workpieces/model/TShapeAnalysis.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/model/TWorkpiecesManager.h"

namespace {

void ExtractWeldsOnPlateWithUprights(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const TopoDS_Shape part = WeldParts::plateWithUprights(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<TWorkpiecesManager>();
        auto* workpiece = new TWorkpiece();
        workpiece->SetViewShape(new TViewShape(part));
        manager->addWorkpiece(workpiece);
        manager->AddWeldGroup();
        state.ResumeTiming();
        TShapeAnalysis().extractWelds(workpiece->GetViewShape(), workpiece, manager.get());
        if (manager->CurWeldGroup()->getWeldCount() != 2 * n)
            state.SkipWithError("wrong seam count");
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    state.counters["seams"] = 2 * n;
}
BENCHMARK(ExtractWeldsOnPlateWithUprights)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
