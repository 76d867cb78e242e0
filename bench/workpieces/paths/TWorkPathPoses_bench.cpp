// Pose generation along seams: a straight seam, a curved seam and many
// seams on one large part. Each iteration generates from scratch.
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <benchmark/benchmark.h>

#include "fixtures/kernel/SeamParts.h"
#include "fixtures/kernel/Solids.h"
#include "workpieces/paths/TWorkPath.h"

namespace {

std::size_t generate(const opencascade::handle<TViewShape>& model, const TGeoCurve& seam)
{
    TWorkPath path;
    path.init(seam, model);
    path.geneWorkPtsOrg();
    return path.getWorkPts().size();
}

void StraightSeam100(benchmark::State& state)
{
    const opencascade::handle<TViewShape> model = new TViewShape(Solids::lSolid(100.0));
    const TGeoCurve seam(Solids::findEdge(model->Shape(), Solids::lSolidCornerStart(), Solids::lSolidCornerEnd()));
    for (auto _ : state) {
        if (generate(model, seam) != 35)
            state.SkipWithError("unexpected pose count");
    }
}
BENCHMARK(StraightSeam100)->Unit(benchmark::kMillisecond);

void CurvedSeam300(benchmark::State& state)
{
    const double radius = 100.0;
    const SeamParts::ArcCorner part = SeamParts::arcCorner(radius, 300.0 / radius);
    const opencascade::handle<TViewShape> model = new TViewShape(part.solid);
    const TGeoCurve seam(part.seam, TUuid::createUuid());
    for (auto _ : state) {
        if (generate(model, seam) != 101)
            state.SkipWithError("unexpected pose count");
    }
}
BENCHMARK(CurvedSeam300)->Unit(benchmark::kMillisecond);

// 720 tiles with a rib each: about 5100 faces; 100 of the ribs' seams per
// iteration, spread over the part.
void HundredSeamsOnLargePart(benchmark::State& state)
{
    static const SeamParts::RibbedPlate part = SeamParts::ribbedPlate(30, 24, 30.0);
    static const opencascade::handle<TViewShape> model = new TViewShape(part.solid);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(part.solid, TopAbs_FACE, faces);
    std::vector<TGeoCurve> seams;
    for (std::size_t i = 0; i < part.seams.size(); i += part.seams.size() / 100)
        seams.emplace_back(part.seams[i], TUuid::createUuid());
    seams.resize(100);
    for (auto _ : state) {
        for (const TGeoCurve& seam : seams) {
            if (generate(model, seam) != 11)
                state.SkipWithError("unexpected pose count");
        }
    }
    state.counters["faces"] = faces.Extent();
    // Seconds per seam (shown with an SI prefix: "m" is milliseconds).
    state.counters["per_seam"] = benchmark::Counter(
        static_cast<double>(seams.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(HundredSeamsOnLargePart)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
