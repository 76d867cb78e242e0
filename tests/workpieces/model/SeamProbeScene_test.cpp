#include "workpieces/model/SeamProbeScene.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopExp_Explorer.hxx>
#include <TopOpeBRep_FaceEdgeIntersector.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/kernel/WeldParts.h"

// The plane test that clears a segment without intersecting changes no
// answer: segments from above, below, through and along the plate with
// uprights, each against every face, cross as the kernel's intersector says.
TEST(SeamProbeScene, EdgeCrossesFaceAsTheIntersectorSays)
{
    const TopoDS_Shape part = WeldParts::plateWithUprights(3);
    std::vector<TopoDS_Face> faces;
    for (TopExp_Explorer face(part, TopAbs_FACE); face.More(); face.Next())
        faces.push_back(TopoDS::Face(face.Current()));
    std::vector<gp_Pnt> ends;
    for (TopExp_Explorer vertex(part, TopAbs_VERTEX); vertex.More(); vertex.Next())
        ends.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())));
    ends.emplace_back(-50.0, -50.0, -50.0);
    ends.emplace_back(400.0, 300.0, 200.0);
    int crossings = 0;
    int tests = 0;
    for (std::size_t i = 0; i < ends.size(); i += 3) {
        for (std::size_t j = i + 1; j < ends.size(); j += 5) {
            if (ends[i].Distance(ends[j]) < 1e-3)
                continue;
            // Shifted off the vertices, so that the segment may run just
            // clear of a face or through it.
            const gp_Vec shift(0.3, -0.2, 0.5);
            const TopoDS_Edge segment
                = BRepBuilderAPI_MakeEdge(ends[i].Translated(shift), ends[j].Translated(-shift)).Edge();
            for (const TopoDS_Face& face : faces) {
                TopOpeBRep_FaceEdgeIntersector intersector;
                intersector.Perform(face, segment);
                const bool expected = intersector.NbPoints() > 0;
                EXPECT_EQ(SeamProbe::edgeCrossesFace(segment, face), expected);
                crossings += expected;
                ++tests;
            }
        }
    }
    EXPECT_GT(crossings, 0);
    EXPECT_GT(tests, 1000);
}
