#pragma once

#include <AIS_TextLabel.hxx>
#include <Image_AlienPixMap.hxx>
#include <Quantity_Color.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shapes/TShape.h"
#include "shapes/TViewShape.h"
#include "view/THalvik.h"

namespace ViewTest {

// Whether an X server is reachable through $DISPLAY.
bool displayAvailable();

// Skips a GL test without an X server, except in CI (CI set), where it
// fails: a missing virtual X server must not turn CI green.
#define VIEW_TEST_REQUIRE_DISPLAY()                                                                                    \
    do {                                                                                                               \
        if (!ViewTest::displayAvailable()) {                                                                           \
            if (ViewTest::inCi()) {                                                                                    \
                FAIL() << "no X display in CI: run the view tests under xvfb-run";                                     \
            }                                                                                                          \
            GTEST_SKIP() << "no X display";                                                                            \
        }                                                                                                              \
    } while (false)
bool inCi();

// An off-screen view of kWidth x kHeight pixels, looking from the top.
class OffscreenView : public ::testing::Test {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

protected:
    // Initialises the view; fixtures build their scene in SetUpScene.
    void SetUp() override;
    virtual void SetUpScene() { }

    // Looks from the given direction (from the scene towards the eye) and
    // fits the view on the shape.
    void look(const gp_Dir& towardsEye, const TopoDS_Shape& shape);
    // Dumps the view to a PNG in the test's temporary folder and reads it back.
    opencascade::handle<Image_AlienPixMap> dump(const std::string& name);
    // Pixel of a world point.
    std::pair<int, int> pixelOf(double x, double y, double z);

    THalvik halvik;
};

// A plain X window of the test, unmapped, as a host hands it over.
class HostWindow {
public:
    HostWindow(int width, int height);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // The X11 window id, as InitViewer takes it.
    void* handle() const;
    bool mapped() const;

private:
    void* display;
    unsigned long window;
};

// A file path in the test's temporary folder.
std::string tempPath(const std::string& name);

// Colour of a pixel of an image, (0, 0) at the upper left corner.
Quantity_Color pixel(const opencascade::handle<Image_AlienPixMap>& image, int x, int y);
// Whether two colours are close (per component, 0..1).
bool near(const Quantity_Color& a, const Quantity_Color& b, double tolerance = 0.12);
// Pixels of the image whose colour is near `colour`.
int countNear(
    const opencascade::handle<Image_AlienPixMap>& image, const Quantity_Color& colour, double tolerance = 0.12);
// Whether the colour is reddish: red well above green and blue.
bool isRed(const Quantity_Color& colour);

// A model object with chosen display shapes and labels.
class StubModel : public TShape {
public:
    std::vector<opencascade::handle<TViewShape>> Shapes() override { return shapes; }
    std::vector<opencascade::handle<AIS_TextLabel>> Lables() override { return labels; }
    void setUpdating(bool value) { updating = value; }

    std::vector<opencascade::handle<TViewShape>> shapes;
    std::vector<opencascade::handle<AIS_TextLabel>> labels;
};

} // namespace ViewTest
