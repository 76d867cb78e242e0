// Writing parts as a STEP assembly.
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_StepModelType.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "CadParts.h"
#include "ConsoleCapture.h"

bool writeStepAssembly(const std::vector<CadPart>& parts, const std::string& rootName, const std::string& path)
{
    const opencascade::handle<XCAFApp_Application> app = XCAFApp_Application::GetApplication();
    opencascade::handle<TDocStd_Document> doc;
    app->NewDocument("MDTV-XCAF", doc);
    const opencascade::handle<XCAFDoc_ShapeTool> tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());

    // Starts as an empty shape label and becomes the assembly when components are added to it.
    const TDF_Label root = tool->NewShape();
    TDataStd_Name::Set(root, rootName.c_str());
    for (const CadPart& part : parts) {
        // A compound becomes a sub-assembly of its shapes (a weldment of
        // several plates stays one part of the root).
        const TDF_Label definition = tool->AddShape(part.shape, true);
        TDataStd_Name::Set(definition, part.name.c_str());
        // The placement belongs to the component and not to the definition, whose shape is stored
        // unplaced; this matches how readCadFile separates the two.
        tool->AddComponent(root, definition, TopLoc_Location(part.placement));
    }
    // Rebuilds the assembly's compound shape from its components, so it has to follow the last
    // AddComponent and precede the transfer.
    tool->UpdateAssemblies();

    bool written = false;
    captureConsole("writing " + path, [&] {
        STEPCAFControl_Writer writer;
        writer.SetNameMode(true);
        written = writer.Transfer(doc, STEPControl_AsIs) && writer.Write(path.c_str()) == IFSelect_RetDone;
    });
    // The application keeps the document open until this call, so it runs whether or not writing
    // succeeded.
    app->Close(doc);
    return written;
}
