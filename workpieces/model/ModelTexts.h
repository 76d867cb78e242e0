#pragma once

// Fixed console texts of the model library.
namespace ModelTexts {

// addWeldFace on an edge the edge-face map holds no face for; no line end.
inline constexpr const char* NoFaceMatchWeld = "No Face Match Weld!";
// A default weld-parameter file that could not be written; the path follows.
inline constexpr const char* WeldParamSaveFailed = "Cannot write the default weld parameters to ";
// A workpiece record whose display-shape tree cannot be read; the id follows.
inline constexpr const char* WorkpieceShapeUnreadable = "Workpiece record without a readable shape: ";
// An OBJ export that wrote nothing; the path follows.
inline constexpr const char* ObjExportFailed = "Cannot export the workpiece mesh to ";
// A weld bead that could not be built; the weld's name and the reason follow.
inline constexpr const char* WeldBeadNotBuilt = "Weld bead not built for weld ";
// A seam line that could not be built; the weld's name and the reason follow.
inline constexpr const char* WeldLineNotBuilt = "Weld line not built for weld ";
// A seam curve that has no direction at one of its ends.
inline constexpr const char* SeamWithoutDirection = "the seam curve has no direction at its end";

// A weld record of a weld group that cannot be read; its position in the
// group's weld list follows.
inline constexpr const char* WeldRecordUnreadable = "Weld record that cannot be read, skipped: position ";
// A loaded weld whose initial placement matches no workpiece of its group;
// the weld's name and identifier follow.
inline constexpr const char* WeldMatchesNoWorkpiece = "Weld matches no workpiece and stays unbound: ";
// A weld group record that is not an object; its position follows.
inline constexpr const char* WeldGroupUnreadable = "Weld group record that cannot be read, skipped: position ";
// A list of the project document that is not an array; its key follows.
inline constexpr const char* ProjectMemberIgnored = "Project member of the wrong type, ignored: ";
// A project document that is not a JSON object, or project text that does
// not parse; the reason follows.
inline constexpr const char* ProjectUnreadable = "Project document cannot be read: ";

} // namespace ModelTexts
