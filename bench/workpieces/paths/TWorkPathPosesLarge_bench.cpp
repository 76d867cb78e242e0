// Pose generation on large models and on tight arcs: a straight seam on a
// bare part and amid 1000 other boxes, the circular seams of a rod of
// radius 5 standing in a plate and through a bracket, and the seams of a
// bolt through a plate. Each iteration generates from scratch; "per_pose"
// is the time per generated pose.
#include <benchmark/benchmark.h>

#include <vector>

#include "fixtures/kernel/RoundSeamParts.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/model/CrowdedModels.h"
#include "workpieces/paths/TWorkPath.h"

namespace {

// Generates every seam per iteration and reports the poses made. The
// model is meshed by a first run outside the timing, as a workpiece is once
// it has been probed.
void run(benchmark::State& state, const opencascade::handle<TViewShape>& model,
    const std::vector<opencascade::handle<Geom_Curve>>& curves)
{
    std::vector<TGeoCurve> seams;
    for (const opencascade::handle<Geom_Curve>& curve : curves)
        seams.emplace_back(curve, TUuid::createUuid());
    const auto generateAll = [&]() {
        std::size_t poses = 0;
        for (const TGeoCurve& seam : seams) {
            TWorkPath path;
            path.init(seam, model);
            path.geneWorkPtsOrg();
            poses += path.getWorkPts().size();
        }
        return poses;
    };
    std::size_t poses = generateAll();
    for (auto _ : state)
        poses = generateAll();
    state.counters["poses"] = static_cast<double>(poses);
    state.counters["per_pose"] = benchmark::Counter(
        static_cast<double>(poses), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Arg 0: the bare L-shaped solid; arg 1000: the solid amid 1000 boxes. Both
// models are built and meshed before either runs, so that both run with the same
// memory in use.
void StraightSeam(benchmark::State& state)
{
    static const opencascade::handle<TViewShape> bare = new TViewShape(Solids::lSolid());
    static const opencascade::handle<TViewShape> crowded = CrowdedModels::amidBoxes(Solids::lSolid(), 1000);
    for (const opencascade::handle<TViewShape>& model : {bare, crowded}) {
        BRepExtrema_TriangleSet triangles;
        model->Triangle(triangles); // meshes both before either runs
    }
    run(state, state.range(0) == 0 ? bare : crowded,
        {Solids::segment(Solids::lSolidCornerStart(), Solids::lSolidCornerEnd())});
}
BENCHMARK(StraightSeam)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

void RodInPlate(benchmark::State& state)
{
    const RoundSeamParts::RodInPlate part = RoundSeamParts::rodInPlate(5.0);
    run(state, new TViewShape(part.solid), {part.seam.curve});
}
BENCHMARK(RodInPlate)->Unit(benchmark::kMillisecond);

void RodThroughBracket(benchmark::State& state)
{
    const RoundSeamParts::RodThroughBracket part = RoundSeamParts::rodThroughBracket(5.0);
    std::vector<opencascade::handle<Geom_Curve>> curves;
    for (const RoundSeamParts::RoundSeam& seam : part.seams)
        curves.push_back(seam.curve);
    run(state, new TViewShape(part.solid), curves);
}
BENCHMARK(RodThroughBracket)->Unit(benchmark::kMillisecond);

// Arg 0: the six straight sides of the head; arg 1: the shank's circle.
void BoltInPlate(benchmark::State& state)
{
    const RoundSeamParts::BoltInPlate part = RoundSeamParts::boltInPlate();
    run(state, new TViewShape(part.solid),
        state.range(0) == 0 ? part.headSides : std::vector<opencascade::handle<Geom_Curve>> {part.shankSeam.curve});
}
BENCHMARK(BoltInPlate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
