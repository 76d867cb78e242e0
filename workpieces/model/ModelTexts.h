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

} // namespace ModelTexts
