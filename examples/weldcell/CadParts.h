#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <string>
#include <vector>

// One top-level part of a CAD file: the part's shape as it is defined
// (without its placement) and where the file places it in the world.
// Lengths in millimetres.
struct CadPart {
    std::string name;
    TopoDS_Shape shape;
    gp_Trsf placement;
};

// Reads a CAD file by its extension: .step/.stp (with its product structure:
// one part per component of the file's root assembly, or per root when the
// file has several), .iges/.igs and .brep (one part per solid of a compound
// of solids, else one part). InputError, with one line naming the file and
// the reason, when it is missing, not a file of that kind, or holds no face.
std::vector<CadPart> readCadFile(const std::string& path);

// Writes the parts as a STEP assembly: a root product `rootName` holding one
// component per part, each placed by its placement; a part whose shape is a
// compound is written as a sub-assembly of the compound's shapes. False when
// the file cannot be written.
bool writeStepAssembly(const std::vector<CadPart>& parts, const std::string& rootName, const std::string& path);
