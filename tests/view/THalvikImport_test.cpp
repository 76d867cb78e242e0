/*
 * Writes small CAD files with the Open CASCADE writers, reads them back through THalvik's import
 * methods and counts what the context then displays. The ground plane and the view cube are on
 * display from the start, so an import of n objects gives a count of n + 2, and a failed one must
 * leave it at 2.
 */
#include <AIS_ListOfInteractive.hxx>
#include <AIS_Shape.hxx>
#include <BRepTools.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fixtures/model/ViewShapes.h"
#include "view/ViewTestSupport.h"

namespace {

class THalvikImport : public ViewTest::OffscreenView {
protected:
    int shown()
    {
        AIS_ListOfInteractive objects;
        halvik.context->DisplayedObjects(objects);
        return objects.Size();
    }
    // The one displayed object beside the plane and the cube.
    opencascade::handle<AIS_Shape> imported()
    {
        // Returns the first object that is neither plane nor cube, so it suits tests that import a
        // single shape. The result is null when there is none or when it is no AIS_Shape.
        AIS_ListOfInteractive objects;
        halvik.context->DisplayedObjects(objects);
        for (AIS_ListOfInteractive::Iterator it(objects); it.More(); it.Next()) {
            if (it.Value() != halvik.groundPlane && it.Value() != halvik.viewCube) {
                return opencascade::handle<AIS_Shape>::DownCast(it.Value());
            }
        }
        return nullptr;
    }
    static std::string garbage()
    {
        const std::string path = ViewTest::tempPath("garbage.txt");
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is returned.
        std::ofstream(path) << "not a CAD file\n\x01\x02\x03";
        return path;
    }

    const TopoDS_Shape box = ViewShapes::box(10, 20, 30);
};

TEST_F(THalvikImport, BrepFileShowsGoldAndShaded)
{
    const std::string path = ViewTest::tempPath("box.brep");
    ASSERT_TRUE(BRepTools::Write(box, path.c_str()));
    ASSERT_TRUE(halvik.ImportBrep(path));
    ASSERT_EQ(shown(), 3);
    const opencascade::handle<AIS_Shape> shape = imported();
    ASSERT_FALSE(shape.IsNull());
    EXPECT_EQ(shape->Material(), Graphic3d_NameOfMaterial_Gold);
    EXPECT_EQ(shape->DisplayMode(), 1);
    // 10 x 20 x 30 = 6000, so the size survives the round trip.
    EXPECT_NEAR(ViewShapes::volume(shape->Shape()), 6000.0, 1e-6);
}

TEST_F(THalvikImport, IgesFileShows)
{
    const std::string path = ViewTest::tempPath("box.igs");
    // Sets up the IGES definitions and parameters that the writer relies on, so it comes before
    // the writer is built.
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 1);
    ASSERT_TRUE(writer.AddShape(box));
    writer.ComputeModel();
    ASSERT_TRUE(writer.Write(path.c_str()));
    ASSERT_TRUE(halvik.ImportIges(path));
    ASSERT_EQ(shown(), 3);
    EXPECT_FALSE(imported()->Shape().IsNull());
}

TEST_F(THalvikImport, StepFileShowsEachRootOnce)
{
    const std::string path = ViewTest::tempPath("boxes.step");
    STEPControl_Writer writer;
    for (double x : {0.0, 50.0, 100.0}) {
        // Each Transfer adds one root to the file, and the import has to show the three roots as
        // three separate objects.
        ASSERT_EQ(writer.Transfer(ViewShapes::box(10, 10, 10, gp_Pnt(x, 0, 0)), STEPControl_AsIs), IFSelect_RetDone);
    }
    ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
    ASSERT_TRUE(halvik.ImportStep(path));
    EXPECT_EQ(shown(), 2 + 3);
}

TEST_F(THalvikImport, MissingOrGarbageFilesShowNothing)
{
    const std::string junk = garbage();
    for (const std::string& path : {ViewTest::tempPath("missing.step"), junk}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(halvik.ImportBrep(path));
        EXPECT_FALSE(halvik.ImportIges(path));
        EXPECT_FALSE(halvik.ImportStep(path));
        EXPECT_EQ(shown(), 2);
    }
}

} // namespace
