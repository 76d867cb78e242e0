#pragma once

#include <gp_Pnt.hxx>

#include <cstddef>
#include <string>
#include <vector>

#include "CadParts.h"
#include "CellModel.h"
#include "Planning.h"
#include "Reachability.h"
#include "Render.h"
#include "Weldments.h"

class TWorkpiece;

// What a run found, gathered step by step, for the summary at its end. File
// entries are paths as the user gave the output folder.
struct Report {
    std::string input;
    std::string robot;
    std::vector<std::string> workpieces;
    std::vector<WorkpieceSeams> seams;
    std::vector<SeamEnds> ends;
    std::vector<SeamReach> reach;
    Plans plans;
    std::string planFile;
    std::string project;
    RenderResult image;
    std::string imageFile;
    std::vector<std::string> meshFiles;
    std::string parameterFile;
    std::string consoleFile;
};

// The summary: one line per item, seams and plans included; a cell without
// seams has no reach, plans or parameters to show.
void printSummary(const Report& report, double seconds);

// The plan file: both plans, one line per step.
std::string planFileText(const Plans& plans);

// ---- Texts of the progress lines and the summary ----
inline constexpr const char* kNoSeam = "no seam found";
// "1 seam", "2 seams"; `many` for other plurals.
std::string count(std::size_t n, const std::string& one, const std::string& many = "");
// `decimals` digits, and no "-0.0" for what rounds to zero.
std::string fixed(double value, int decimals = 1);
std::string point(const gp_Pnt& p);
// "a, b, c".
std::string commaList(const std::vector<std::string>& items);
// The parts' names, comma-separated.
std::string names(const std::vector<CadPart>& parts);
// "<n> parts (<names>) in <m> workpieces".
std::string partsIn(const std::vector<CadPart>& parts, const std::vector<CadWorkpiece>& workpieces);
// "<name> placed at (x, y, z), box (...) - (...)", and ", <n> parts
// (<names>)" for a weldment of several parts.
std::string describeWorkpiece(const TWorkpiece& workpiece, const std::vector<std::string>& parts);
// "<n> steps, <makespan> s".
std::string planLine(const Plan& plan);

struct PoseCount {
    std::size_t poses = 0, reachable = 0;
};
PoseCount totalReach(const std::vector<SeamReach>& reach);
