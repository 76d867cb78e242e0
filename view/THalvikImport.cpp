/*
 * Reads BREP, IGES and STEP files into plain AIS_Shape presentations and shows them in the current
 * context. Each import returns false without a context or when reading fails, before anything is
 * displayed. The view lock is not tried.
 */
#include <AIS_Shape.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>

#include "view/THalvik.h"

bool THalvik::ImportBrep(const std::string& path)
{
    if (context.IsNull()) {
        return false;
    }
    TopoDS_Shape shape;
    BRep_Builder builder;
    if (!BRepTools::Read(shape, path.c_str(), builder) || shape.IsNull()) {
        return false;
    }
    opencascade::handle<AIS_Shape> presentation = new AIS_Shape(shape);
    // Material and mode are set without redraw, so Display draws the shape once, already in its
    // final look.
    context->SetMaterial(presentation, Graphic3d_NameOfMaterial_Gold, false);
    context->SetDisplayMode(presentation, AIS_Shaded, false);
    context->Display(presentation, true);
    return true;
}

bool THalvik::ImportIges(const std::string& path)
{
    if (context.IsNull()) {
        return false;
    }
    IGESControl_Reader reader;
    // The reader takes any text for a file without entities: that is no
    // IGES file either.
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || reader.NbRootsForTransfer() == 0) {
        return false;
    }
    reader.TransferRoots();
    // Several roots come back as one compound, hence a single presentation. The shape is null when
    // no root gave one; the import still returns true, as the file was read.
    const TopoDS_Shape shape = reader.OneShape();
    if (!shape.IsNull()) {
        context->Display(new AIS_Shape(shape), false);
    }
    context->UpdateCurrentViewer();
    return true;
}

bool THalvik::ImportStep(const std::string& path)
{
    if (context.IsNull()) {
        return false;
    }
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
        return false;
    }
    // Reports warnings as well as failures to the kernel's message output; the result does not
    // depend on it.
    reader.PrintCheckLoad(false, IFSelect_ItemsByEntity);
    const int roots = reader.NbRootsForTransfer();
    reader.PrintCheckTransfer(false, IFSelect_ItemsByEntity);
    for (int i = 1; i <= roots; ++i) {
        // The reader gathers the shapes of every root: show the new ones.
        const int before = reader.NbShapes();
        reader.TransferRoot(i);
        for (int k = before + 1; k <= reader.NbShapes(); ++k) {
            context->Display(new AIS_Shape(reader.Shape(k)), false);
        }
    }
    if (reader.NbShapes() > 0) {
        context->UpdateCurrentViewer();
    }
    return true;
}
