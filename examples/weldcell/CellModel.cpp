/*
 * Turns CAD parts into workpieces, finds the weld seams between their faces and hands out poses,
 * end points, parameters, a saved project and meshes. Everything hangs on manager_: the
 * constructor fills it and adds a weld group, extractSeams puts seams into that group, and the
 * seam queries read them back from it. Extraction therefore comes before the queries that are to
 * find seams. Failures that stop a step are thrown as StepError.
 */
#include "CellModel.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "ConsoleCapture.h"
#include "HostErrors.h"
#include "OutputFolder.h"
#include "bravix/CADFileConfig.h"
#include "workpieces/model/TShapeAnalysis.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/paths/TWeldPath.h"
#include "workpieces/paths/TWeldPointData.h"

namespace {

// Mesh fineness of the OBJ export: 0.2 mm chord error, 0.35 rad between
// facets.
constexpr double kMeshDeflection = 0.2;
constexpr double kMeshAngle = 0.35;

// A seam's geometry is kept in the frame of the workpiece placement it was
// made at; this moves it to where the workpiece stands now.
gp_Trsf seamToWorld(TWeldSeam& seam)
{
    const TWorkpiece* owner = seam.getOwner();
    // Without an owner the seam's own placement is used, and the product below is the identity.
    // For a seam made with the workpiece at x = 100 that now stands at x = 130, a point at 105
    // goes to 5 and then to 135.
    const gp_Trsf current = owner != nullptr ? owner->getTransformation() : seam.getCurrentTrsf();
    return current * seam.getCurrentTrsf().Inverted();
}

std::size_t searchCurves(const TWeldSeam& seam)
{
    std::size_t n = 0;
    // An end without point data adds nothing to the sum.
    for (const TWeldPointData* end : {seam.getStartPointData(), seam.getEndPointData()})
        if (end != nullptr)
            n += end->curves.size();
    return n;
}

// A file name of letters, digits, '-' and '_' from a part name.
std::string fileStem(const std::string& name, std::size_t index)
{
    std::string stem;
    for (unsigned char c : name)
        stem += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
    if (stem.empty())
        stem = "workpiece";
    // The number keeps files apart when their cleaned names agree: "Plate A" and "Plate/A" at
    // indices 0 and 1 become "1-Plate_A" and "2-Plate_A".
    return std::to_string(index + 1) + "-" + stem;
}

} // namespace

CellModel::CellModel(const std::vector<CadWorkpiece>& workpieces)
{
    for (const CadWorkpiece& cad : workpieces) {
        auto* workpiece = new TWorkpiece();
        workpiece->setName(cad.name);
        // Solids that touch stay apart, as they stand before welding: the
        // seams are the inside corners between them.
        workpiece->SetViewShape(new TViewShape(cad.shape));
        workpiece->setLocTransformation(cad.placement);
        // Needs the view shape set above, since the pointer is used unchecked. The placement is
        // set before this call and before the edge and face map is built.
        workpiece->GetViewShape()->updateInitState();
        workpiece->setEdgeFaceMap();
        manager_.addWorkpiece(workpiece);
    }
    // extractSeams uses the current group without a null check, so one has to exist before it
    // runs.
    manager_.AddWeldGroup();
}

std::vector<WorkpieceSeams> CellModel::extractSeams()
{
    TShapeAnalysis analysis;
    TWeldGroup* group = manager_.CurWeldGroup();
    std::vector<WorkpieceSeams> result;
    for (TWorkpiece* workpiece : manager_.getAllWorkpiece()) {
        WorkpieceSeams found {workpiece->Name(), 0, 0};
        // The group's list is shared by all workpieces, so new seams are told apart by position:
        // with 3 before and 5 after, this workpiece has 2 seams, at indices 3 and 4. This relies
        // on new seams being appended.
        const std::size_t before = group->getWeldList().size();
        try {
            captureConsole("seam extraction on " + workpiece->Name(), [&] {
                analysis.extractWelds(workpiece->GetViewShape(), workpiece, &manager_);
                const std::vector<TWeldSeam*> welds = group->getWeldList();
                for (std::size_t i = before; i < welds.size(); ++i)
                    analysis.setWeldSearchParam(welds[i], workpiece);
            });
        } catch (const Standard_Failure& failure) {
            // A failure on one workpiece ends the whole extraction; later workpieces are not
            // tried, and no counts are returned for the earlier ones.
            throw StepError("seam extraction on '" + workpiece->Name() + "' failed: " + failure.GetMessageString());
        } catch (const std::exception& failure) {
            throw StepError("seam extraction on '" + workpiece->Name() + "' failed: " + failure.what());
        }
        const std::vector<TWeldSeam*> welds = group->getWeldList();
        found.seams = welds.size() - before;
        for (std::size_t i = before; i < welds.size(); ++i)
            found.searchCurves += searchCurves(*welds[i]);
        result.push_back(found);
    }
    return result;
}

std::vector<TWeldSeam*> CellModel::seams() const
{
    const TWeldGroup* group = manager_.CurWeldGroup();
    return group != nullptr ? group->getWeldList() : std::vector<TWeldSeam*>();
}

std::vector<SeamPoses> CellModel::seamPoses() const
{
    std::vector<SeamPoses> result;
    for (TWeldSeam* seam : seams()) {
        TWeldPath* path = seam->getWeldPath();
        // A seam without a path still gets an entry, with no poses, so the result matches seams()
        // index by index. seamEnds throws in the same case.
        result.push_back({seam->Name(), path != nullptr ? path->getWorkPtsOrg() : std::vector<LocEuler>()});
    }
    return result;
}

std::vector<SeamEnds> CellModel::seamEnds() const
{
    std::vector<SeamEnds> result;
    for (TWeldSeam* seam : seams()) {
        TWeldPath* path = seam->getWeldPath();
        if (path == nullptr)
            throw StepError("seam " + seam->Name() + " has no weld path");
        const gp_Trsf toWorld = seamToWorld(*seam);
        // The curve's ends are where the seam was made, so both are carried to the workpiece's
        // present placement.
        result.push_back({seam->Name(), path->getOriCurve().getStartPt().Transformed(toWorld),
            path->getOriCurve().getEndPt().Transformed(toWorld)});
    }
    return result;
}

Json::Value CellModel::writeDefaultWeldParams(const OutputFolder& out, const std::string& name) const
{
    const std::vector<TWeldSeam*> welds = seams();
    if (welds.empty())
        throw StepError("no seam to take default weld parameters from");
    Json::Value params;
    out.write(name, [&](const std::string& file) {
        // The seam saves its defaults to the file the configuration names.
        struct Restore {
            std::string saved = G_CADFileConfig.weldParamFile;
            ~Restore() { G_CADFileConfig.weldParamFile = saved; }
        } restore;
        // Restore has already saved the old name when this line runs, and its destructor puts it
        // back even if the call below throws. The setting is global, so a leftover name would
        // redirect later saves.
        G_CADFileConfig.weldParamFile = file;
        captureConsole("default weld parameters", [&] { welds.front()->GetDefaultWeldParam(params); });
        return params.isObject() && !params.empty();
    });
    return params;
}

bool CellModel::saveAndReload(const OutputFolder& out, const std::string& name, const std::string& reloadedName) const
{
    const std::string saved = manager_.AllToText();
    // Written before the reload, so the text is on disk for inspection even when loading fails.
    out.writeText(name, saved);
    TWorkpiecesManager reloaded;
    bool loaded = false;
    captureConsole("project reload", [&] { loaded = reloaded.LoadFromText(saved); });
    if (!loaded)
        throw StepError("the saved project does not load");
    const std::string again = reloaded.AllToText();
    // The texts must match character for character. The second file is written only when they
    // differ, so its presence marks a mismatch in this run and leaves both texts to compare.
    if (again == saved)
        return true;
    out.writeText(reloadedName, again);
    return false;
}

std::vector<std::string> CellModel::writeMeshes(const OutputFolder& out) const
{
    std::vector<std::string> files;
    const std::vector<TWorkpiece*> all = manager_.getAllWorkpiece();
    for (std::size_t i = 0; i < all.size(); ++i) {
        TWorkpiece* workpiece = all[i];
        // The export writes the faces' triangulations: make sure there are.
        BRepMesh_IncrementalMesh(workpiece->GetViewShape()->Shape(), kMeshDeflection, false, kMeshAngle);
        // Named from the position in the full list, so the numbers follow the order of the
        // workpieces.
        const std::string name = fileStem(workpiece->Name(), i) + ".obj";
        out.write(name, [&](const std::string& file) {
            bool written = false;
            captureConsole("OBJ export " + name, [&] { written = workpiece->ExportWholeObjWorkpieceModel(file); });
            return written;
        });
        files.push_back(name);
    }
    return files;
}
