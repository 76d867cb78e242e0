#include "Render.h"

#include <Bnd_Box.hxx>
#include <Image_AlienPixMap.hxx>
#include <Quantity_Color.hxx>
#include <V3d_TypeOfOrientation.hxx>

#include <algorithm>

#include "ConsoleCapture.h"
#include "HostErrors.h"
#include "OutputFolder.h"
#include "view/THalvik.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiece.h"
#include "workpieces/model/TWorkpiecesManager.h"

namespace {

// The view cube's corner of the image (upper right), left out of the count.
constexpr int kCubeCorner = 170;
// A pixel shows the model when its colour is not a grey of the background,
// the grid or the ground plane.
constexpr double kMinSaturation = 0.12;

const Quantity_Color kWorkpieceColor(0.45, 0.62, 0.80, Quantity_TOC_RGB);
constexpr double kSeamLineTransparency = 0.6;

void showCell(THalvik& view, TWorkpiecesManager& manager)
{
    Bnd_Box box;
    for (TWorkpiece* workpiece : manager.getAllWorkpiece()) {
        workpiece->GetViewShape()->setFaceColor(kWorkpieceColor);
        view.DisplayViewShape(workpiece->GetViewShape());
        box.Add(workpiece->getBBX());
    }
    if (const TWeldGroup* group = manager.CurWeldGroup())
        for (TWeldSeam* seam : group->getWeldList()) {
            if (!seam->getWeldShape().IsNull())
                view.DisplayViewShape(seam->getWeldShape());
            // THalvik::Display shows objects shaded, where a text label
            // draws nothing: labels go to the context in mode 0, as the
            // view's own observer shows them.
            if (!seam->getLabel().IsNull())
                view.context->Display(seam->getLabel(), 0, -1, false);
            opencascade::handle<TViewShape> line;
            seam->GetWeldLineViewShape(line);
            // The seam line is wider than the bead: see the bead through it.
            if (!line.IsNull()) {
                line->SetAllTransparency(kSeamLineTransparency);
                view.DisplayViewShape(line);
            }
        }
    view.AdjustGripGap(box);
    view.view->SetProj(V3d_XposYnegZpos);
    view.view->FitAll(box, 0.08);
    view.view->ZFitAll(1.0);
}

double modelShare(const std::string& file)
{
    Image_AlienPixMap image;
    if (!image.Load(file.c_str()) || image.SizeX() == 0 || image.SizeY() == 0)
        throw StepError("the rendered image '" + file + "' cannot be read back");
    const int width = static_cast<int>(image.SizeX()), height = static_cast<int>(image.SizeY());
    std::size_t model = 0, counted = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x >= width - kCubeCorner && y < kCubeCorner)
                continue;
            const Quantity_ColorRGBA pixel = image.PixelColor(x, y);
            const Quantity_Color& c = pixel.GetRGB();
            const double high = std::max({c.Red(), c.Green(), c.Blue()});
            const double low = std::min({c.Red(), c.Green(), c.Blue()});
            ++counted;
            if (high - low > kMinSaturation)
                ++model;
        }
    return counted == 0 ? 0.0 : static_cast<double>(model) / static_cast<double>(counted);
}

} // namespace

RenderResult renderCell(
    TWorkpiecesManager& manager, const OutputFolder& out, const std::string& name, int width, int height)
{
    THalvik view;
    bool ready = false;
    captureConsole("view set-up", [&] { ready = view.InitViewer(); });
    if (!ready)
        throw StepError("no X server to render on: set DISPLAY or run the program under xvfb-run");
    // Building the presentations may print the kernel's messages.
    captureConsole("view scene", [&] {
        view.SetPos(width, height);
        showCell(view, manager);
    });

    RenderResult result {width, height, 0.0};
    out.write(name, [&](const std::string& file) {
        bool dumped = false;
        captureConsole("image dump", [&] { dumped = view.Dump(file); });
        if (dumped)
            result.modelShare = modelShare(file);
        return dumped;
    });
    // The view goes before the model: take the model's shapes out of it.
    view.RemoveAll();
    return result;
}
