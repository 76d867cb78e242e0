// BuildAndGetShape on the open-box tray seen obliquely from above a wall:
// cut, face filter, meshing, occlusion rays and the OBJ export.
#include <benchmark/benchmark.h>
#include <gp_Ax3.hxx>

#include <cstdio>
#include <fstream>
#include <string>

#include "fixtures/kernel/WeldParts.h"
#include "fixtures/model/ViewShapes.h"
#include "workpieces/model/TGetLocalModelMesh.h"

namespace {

void BM_BuildAndGetShape_Tray(benchmark::State& state)
{
    const gp_Pnt eye(100, -150, 300);
    gp_Trsf camera;
    camera.SetTransformation(gp_Ax3(eye, gp_Dir(gp_Vec(eye, gp_Pnt(100, 60, 10)))));
    TGetLocalModelMesh view(camera.Inverted(), ViewShapes::leaf(WeldParts::openTray()));
    const std::string path = "tray_camera_mesh_bench.obj";
    for (auto _ : state)
        benchmark::DoNotOptimize(view.BuildAndGetShape(path));
    int faces = 0;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        faces += line.rfind("f ", 0) == 0;
    state.counters["triangles"] = faces;
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_BuildAndGetShape_Tray)->Unit(benchmark::kMillisecond);
