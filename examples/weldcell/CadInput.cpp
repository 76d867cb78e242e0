// Reading CAD files into top-level parts.
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "CadParts.h"
#include "ConsoleCapture.h"
#include "HostErrors.h"

namespace {

// The explorer descends through all nested shapes, so a face deep inside a compound counts, while
// a shape of bare curves or points does not.
bool hasFace(const TopoDS_Shape& shape)
{
    return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_FACE).More();
}

// The part as defined, and its placement from the shape's location. The
// readers wrap a single solid in a compound: the solid itself is the part.
CadPart partOf(const std::string& name, TopoDS_Shape placed)
{
    // The iterator places the child by the compound's location too.
    while (placed.ShapeType() == TopAbs_COMPOUND && placed.NbChildren() == 1)
        placed = TopoDS_Iterator(placed).Value();
    // The location is taken off the shape and returned beside it. Left in both places, it would be
    // applied twice by anyone who places the shape by its placement.
    return {name, placed.Located(TopLoc_Location()), placed.Location().Transformation()};
}

// An empty result means the label carries no name, and readStep then tries the next source.
std::string labelName(const TDF_Label& label)
{
    opencascade::handle<TDataStd_Name> name;
    if (!label.FindAttribute(TDataStd_Name::GetID(), name))
        return std::string();
    const TCollection_AsciiString text(name->Get());
    return text.ToCString();
}

// A name for a part: the one the file gives, else the file's stem with the
// part's number.
std::string partName(std::string given, const std::string& stem, std::size_t index)
{
    // The index counts from 0 and the name from 1: the first unnamed part of "frame.step" becomes
    // "frame-1".
    if (given.empty())
        given = stem + "-" + std::to_string(index + 1);
    return given;
}

// Ties an open document to a scope. The application is shared and keeps a document open until it
// is closed, so the destructor closes it on every way out, including a throw. Copying is barred
// because two owners would close the same document.
class XcafDocument {
public:
    XcafDocument() : app_(XCAFApp_Application::GetApplication()) { app_->NewDocument("MDTV-XCAF", doc_); }
    ~XcafDocument() { app_->Close(doc_); }
    XcafDocument(const XcafDocument&) = delete;
    XcafDocument& operator=(const XcafDocument&) = delete;

    opencascade::handle<TDocStd_Document>& doc() { return doc_; }
    opencascade::handle<XCAFDoc_ShapeTool> shapes() const { return XCAFDoc_DocumentTool::ShapeTool(doc_->Main()); }

private:
    opencascade::handle<XCAFApp_Application> app_;
    opencascade::handle<TDocStd_Document> doc_;
};

std::vector<CadPart> readStep(const std::string& path, const std::string& stem)
{
    // Declared before the tool and the labels, so it is destroyed after them; they refer into this
    // document and must not outlive it.
    XcafDocument document;
    bool read = false;
    captureConsole("reading " + path, [&] {
        STEPCAFControl_Reader reader;
        reader.SetNameMode(true);
        // A failed read skips the transfer. The result leaves the lambda through the captured
        // flag, and the error is raised only after the capture has ended.
        read = reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.Transfer(document.doc());
    });
    if (!read)
        throw InputError("cannot read '" + path + "': not a readable STEP file");

    const opencascade::handle<XCAFDoc_ShapeTool> tool = document.shapes();
    TDF_LabelSequence roots;
    tool->GetFreeShapes(roots);
    // The usual export holds one root product with the parts as its
    // components; a file of several roots lists its parts at the top.
    const bool oneAssembly = roots.Size() == 1 && XCAFDoc_ShapeTool::IsAssembly(roots.First());
    TDF_LabelSequence top = roots;
    TopLoc_Location rootLocation;
    if (oneAssembly) {
        top.Clear();
        // The false argument asks for direct components only, so a nested sub-assembly stays one
        // part.
        XCAFDoc_ShapeTool::GetComponents(roots.First(), top, false);
        rootLocation = XCAFDoc_ShapeTool::GetShape(roots.First()).Location();
    }

    std::vector<CadPart> parts;
    for (const TDF_Label& label : top) {
        TopoDS_Shape placed = XCAFDoc_ShapeTool::GetShape(label);
        if (!hasFace(placed))
            continue;
        // A component's location is relative to the root, so the root's goes on the left and acts
        // last: a root moved 100 along X with a component at 20 puts the part at 120.
        if (oneAssembly)
            placed.Location(rootLocation * placed.Location());
        TDF_Label definition = label;
        if (XCAFDoc_ShapeTool::IsReference(label))
            XCAFDoc_ShapeTool::GetReferredShape(label, definition);
        // The name of the referred product comes first and the component's own name second, so two
        // placements of one named product share that name.
        std::string name = labelName(definition);
        if (name.empty())
            name = labelName(label);
        // The number comes from the parts kept so far, so components skipped for lack of faces use
        // none up.
        parts.push_back(partOf(partName(name, stem, parts.size()), placed));
    }
    return parts;
}

// One part per solid when the shape is a compound of several solids (each
// placed by its location), else the whole shape.
std::vector<CadPart> splitSolids(const TopoDS_Shape& shape, const std::string& stem)
{
    std::vector<CadPart> parts;
    // One child that is not a solid ends the loop and keeps the shape whole: two solids and a
    // loose face give one part named by the stem, while two solids alone give stem-1 and stem-2. A
    // compound with a single child also takes the whole-shape route, where partOf unwraps it.
    bool allSolids = shape.ShapeType() == TopAbs_COMPOUND && shape.NbChildren() > 1;
    for (TopoDS_Iterator it(shape); allSolids && it.More(); it.Next())
        allSolids = it.Value().ShapeType() == TopAbs_SOLID || it.Value().ShapeType() == TopAbs_COMPSOLID;
    if (allSolids) {
        for (TopoDS_Iterator it(shape); it.More(); it.Next())
            parts.push_back(partOf(partName("", stem, parts.size()), it.Value()));
    } else if (hasFace(shape)) {
        parts.push_back(partOf(stem, shape));
    }
    return parts;
}

std::vector<CadPart> readIges(const std::string& path, const std::string& stem)
{
    TopoDS_Shape shape;
    captureConsole("reading " + path, [&] {
        IGESControl_Reader reader;
        // The shape stays null when reading fails or no root transfers, and that is the test for
        // failure below. OneShape gathers several roots into one compound, which splitSolids can
        // then take apart.
        if (reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.TransferRoots() > 0)
            shape = reader.OneShape();
    });
    if (shape.IsNull())
        throw InputError("cannot read '" + path + "': not a readable IGES file");
    return splitSolids(shape, stem);
}

std::vector<CadPart> readBrep(const std::string& path, const std::string& stem)
{
    TopoDS_Shape shape;
    bool read = false;
    captureConsole("reading " + path, [&] {
        BRep_Builder builder;
        // Caught inside the lambda so that a raised failure and a false return end in the same
        // InputError.
        try {
            read = BRepTools::Read(shape, path.c_str(), builder);
        } catch (const Standard_Failure&) {
            read = false;
        }
    });
    if (!read || shape.IsNull())
        throw InputError("cannot read '" + path + "': not a readable BRep file");
    return splitSolids(shape, stem);
}

std::string lowerExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    // The unsigned char parameter matters because tolower is undefined for negative values, which
    // a plain char may hold. "PART.STP" gives ".stp".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

} // namespace

std::vector<CadPart> readCadFile(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string ext = lowerExtension(file);
    const bool step = ext == ".step" || ext == ".stp", iges = ext == ".iges" || ext == ".igs", brep = ext == ".brep";
    if (!step && !iges && !brep)
        throw InputError(
            "cannot read '" + path + "': unknown CAD file type '" + ext + "' (use .step, .stp, .iges, .igs or .brep)");
    // The checks run from general to specific so that each cause gets its own message: a folder
    // named "a.step" exists and is reported as not a regular file. The error_code overloads keep
    // these queries from throwing filesystem exceptions in place of InputError.
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        throw InputError("cannot read '" + path + "': no such file");
    if (!std::filesystem::is_regular_file(file, error))
        throw InputError("cannot read '" + path + "': not a regular file");
    if (!std::ifstream(file, std::ios::binary).good())
        throw InputError("cannot read '" + path + "': permission denied");
    if (std::filesystem::file_size(file, error) == 0)
        throw InputError("cannot read '" + path + "': the file is empty");

    const std::string stem = file.stem().string();
    const std::vector<CadPart> parts
        = step ? readStep(path, stem) : (iges ? readIges(path, stem) : readBrep(path, stem));
    // The readers leave out shapes without faces, so a file that reads well can still give an
    // empty list.
    if (parts.empty())
        throw InputError("cannot read '" + path + "': the file holds no part with faces");
    return parts;
}
