#pragma once

#include <string>

class OutputFolder;
class TWorkpiecesManager;

struct RenderResult {
    int width = 0, height = 0;
    // Share of the image's pixels that show the model (coloured pixels
    // outside the view cube's corner), from the written file read back.
    double modelShare = 0.0;
};

// Renders the cell off-screen: the workpieces, the current group's beads,
// labels and seam lines, the ground plane fitted under the model and an
// isometric camera fitted to it; writes the image as `name` (PNG) in the
// output folder. StepError without an X server ($DISPLAY; a virtual one such
// as xvfb-run serves) or when the image cannot be written.
RenderResult renderCell(
    TWorkpiecesManager& manager, const OutputFolder& out, const std::string& name, int width, int height);
