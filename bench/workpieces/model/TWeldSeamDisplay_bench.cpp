// Weld beads: one seam on a small part, and seams on a large part (a project
// load builds the bead of every weld).
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "fixtures/kernel/SeamParts.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/model/ClearingObserver.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/paths/TWeldPath.h"

namespace {

// The path is initialised from the workpiece's view shape, so that shape must be set before the
// call. The seam is given the addresses of the workpiece and the view; callers declare both before
// their seams, so they are destroyed after them.
std::unique_ptr<TWeldSeam> seamOn(TWorkpiece& workpiece, const TGeoCurve& curve, ClearingObserver& view)
{
    auto seam = std::make_unique<TWeldSeam>();
    seam->getWeldPath()->init(curve, workpiece.GetViewShape());
    seam->InitWorkpiece(&workpiece);
    seam->AddObserver(&view);
    return seam;
}

void BeadOnLCorner(benchmark::State& state)
{
    TWorkpiece workpiece;
    workpiece.SetViewShape(new TViewShape(Solids::lSolid(100.0)));
    ClearingObserver view;
    const std::unique_ptr<TWeldSeam> seam
        = seamOn(workpiece, TGeoCurve(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd()), view);
    for (auto _ : state) {
        seam->geneWeldBead();
        // Checked after every rebuild: a count other than 1 means that no bead was made or that
        // one was added to the last.
        if (seam->getWeldShape()->childCount() != 1)
            state.SkipWithError("no bead");
    }
}
BENCHMARK(BeadOnLCorner)->Unit(benchmark::kMillisecond);

// 720 tiles with a rib each (about 5100 faces); 20 of the ribs' seams.
void BeadsOnLargePart(benchmark::State& state)
{
    static const SeamParts::RibbedPlate part = SeamParts::ribbedPlate(30, 24, 30.0);
    TWorkpiece workpiece;
    workpiece.SetViewShape(new TViewShape(part.solid));
    ClearingObserver view;
    std::vector<std::unique_ptr<TWeldSeam>> seams;
    // Integer division keeps the 20 picks inside the list: 1450 seams give a step of 72 and a last
    // index of 1368. The part must have at least 20 seams, or the step is 0.
    for (std::size_t i = 0; seams.size() < 20; i += part.seams.size() / 20)
        seams.push_back(seamOn(workpiece, TGeoCurve(part.seams[i], TUuid::createUuid()), view));
    for (auto _ : state) {
        for (const std::unique_ptr<TWeldSeam>& seam : seams) {
            seam->geneWeldBead();
            if (seam->getWeldShape()->childCount() != 1)
                state.SkipWithError("no bead");
        }
    }
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(part.solid, TopAbs_FACE, faces);
    state.counters["faces"] = faces.Extent();
    // The rate is inverted into seconds per seam: 2 iterations over 20 seams taking 4 s give 0.1
    // s.
    state.counters["per_seam"] = benchmark::Counter(
        static_cast<double>(seams.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BeadsOnLargePart)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
