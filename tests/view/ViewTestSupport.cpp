#include "view/ViewTestSupport.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fixtures/model/ViewShapes.h"

namespace {

// Mesa unloads its drivers when the last view goes; keeping them loaded lets
// the leak checker name their frames, so that its suppressions apply.
const bool kDriversPinned = [] {
    for (const char* library : {"libGLX_mesa.so.0", "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
    return true;
}();

} // namespace

// Allocations that the kernel's data exchange and Mesa keep for the life of
// the process; ours are never listed. Given here as well as in the
// project's suppression file, so that a test run by hand has them too.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libTK\nleak:libGL\nleak:libX11\nleak:libfontconfig\nleak:libtbb\n";
}

// Mesa's renderer loads LLVM, whose thread-locals glibc puts in a heap block.
// The sanitizer's hook on __tls_get_addr guesses such a block's bounds from a
// header that older glibc put before it: when the block lands 16 bytes past a
// page boundary it reads the allocator's chunk header instead, and the leak
// check at exit scans a wild range and crashes. With this glibc the hook
// gives no block a range to scan otherwise, so without it the leak check
// scans the same memory.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

namespace ViewTest {

bool displayAvailable()
{
    // Kept open for the whole run: a virtual X server resets when its last
    // client leaves, and refuses connections meanwhile.
    static Display* const display = XOpenDisplay(nullptr);
    return display != nullptr;
}

bool inCi()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string(ci) != "false" && std::string(ci) != "0";
}

void OffscreenView::SetUp()
{
    VIEW_TEST_REQUIRE_DISPLAY();
    ASSERT_TRUE(halvik.InitViewer());
    halvik.SetPos(kWidth, kHeight);
    SetUpScene();
}

std::pair<int, int> OffscreenView::pixelOf(double x, double y, double z)
{
    int px = 0, py = 0;
    halvik.view->Convert(x, y, z, px, py);
    return {px, py};
}

void OffscreenView::look(const gp_Dir& towardsEye, const TopoDS_Shape& shape)
{
    halvik.view->SetProj(towardsEye.X(), towardsEye.Y(), towardsEye.Z());
    halvik.view->FitAll(ViewShapes::boundingBox(shape), 0.01, false);
    halvik.view->ZFitAll(1.0);
    halvik.view->Redraw();
}

opencascade::handle<Image_AlienPixMap> OffscreenView::dump(const std::string& name)
{
    const std::string path = tempPath(name);
    opencascade::handle<Image_AlienPixMap> image = new Image_AlienPixMap();
    EXPECT_TRUE(halvik.Dump(path));
    EXPECT_TRUE(image->Load(path.c_str()));
    return image;
}

HostWindow::HostWindow(int width, int height) : display(XOpenDisplay(nullptr)), window(0)
{
    Display* dpy = static_cast<Display*>(display);
    window = XCreateSimpleWindow(
        dpy, DefaultRootWindow(dpy), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
    XSync(dpy, False);
}

HostWindow::~HostWindow()
{
    Display* dpy = static_cast<Display*>(display);
    XDestroyWindow(dpy, window);
    XCloseDisplay(dpy);
}

void* HostWindow::handle() const
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

bool HostWindow::mapped() const
{
    XWindowAttributes attributes;
    XGetWindowAttributes(static_cast<Display*>(display), window, &attributes);
    return attributes.map_state != IsUnmapped;
}

std::string tempPath(const std::string& name)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return ::testing::TempDir() + test->test_suite_name() + "_" + test->name() + "_" + name;
}

Quantity_Color pixel(const opencascade::handle<Image_AlienPixMap>& image, int x, int y)
{
    return image->PixelColor(x, y).GetRGB();
}

bool near(const Quantity_Color& a, const Quantity_Color& b, double tolerance)
{
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance
        && std::abs(a.Blue() - b.Blue()) <= tolerance;
}

int countNear(const opencascade::handle<Image_AlienPixMap>& image, const Quantity_Color& colour, double tolerance)
{
    int count = 0;
    for (int y = 0; y < static_cast<int>(image->SizeY()); ++y) {
        for (int x = 0; x < static_cast<int>(image->SizeX()); ++x) {
            count += near(pixel(image, x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

bool isRed(const Quantity_Color& colour)
{
    return colour.Red() > 0.3 && colour.Red() > 2.0 * colour.Green() && colour.Red() > 2.0 * colour.Blue();
}

} // namespace ViewTest
