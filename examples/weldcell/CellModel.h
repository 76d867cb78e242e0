#pragma once

#include <json/value.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Planning.h"
#include "Reachability.h"
#include "Weldments.h"
#include "workpieces/model/TWorkpiecesManager.h"

class OutputFolder;
class TWeldSeam;
class TWorkpiece;

// The seams of one workpiece, for the report.
struct WorkpieceSeams {
    std::string workpiece;
    std::size_t seams = 0;
    std::size_t searchCurves = 0;
};

// The cell as the libraries model it: one workpiece per CAD workpiece in a
// project manager, in the same order, its display shape the workpiece's
// unfused shape placed where the workpiece stands, with one weld group that
// the automatic extraction fills.
class CellModel {
public:
    explicit CellModel(const std::vector<CadWorkpiece>& workpieces);

    // Extracts the seams of every workpiece into the weld group and fills
    // the search curves at their ends. StepError when a workpiece's
    // extraction fails.
    std::vector<WorkpieceSeams> extractSeams();

    // The welds of the group in welding order ("1", "2", ... as the group
    // names them).
    std::vector<TWeldSeam*> seams() const;
    std::vector<SeamPoses> seamPoses() const;
    std::vector<SeamEnds> seamEnds() const;

    // The first seam's default weld parameters, written by the seam itself
    // to `name` in the output folder.
    Json::Value writeDefaultWeldParams(const OutputFolder& out, const std::string& name) const;

    // Saves the project to `name`, loads it into a fresh manager and saves
    // that again; true when the two documents are equal (else the second is
    // written beside the first, under `reloadedName`).
    bool saveAndReload(const OutputFolder& out, const std::string& name, const std::string& reloadedName) const;

    // Each workpiece's triangle mesh as "<workpiece>.obj" (the workpiece at
    // identity placement); returns the file names.
    std::vector<std::string> writeMeshes(const OutputFolder& out) const;

    TWorkpiecesManager& manager() { return manager_; }
    std::vector<TWorkpiece*> workpieces() const { return manager_.getAllWorkpiece(); }

private:
    TWorkpiecesManager manager_;
};
