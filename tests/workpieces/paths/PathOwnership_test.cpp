// Search, camera, weld and pass paths generated on a real seam, saved as
// JSON text and loaded again through the readers that pick the class.
#include "workpieces/paths/PathOwnership.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/kernel/GeomExpect.h"
#include "fixtures/kernel/JsonText.h"
#include "fixtures/kernel/Solids.h"
#include "fixtures/model/PathRecords.h"
#include "workpieces/paths/LCornerPart.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TMultiPath.h"
#include "workpieces/paths/TSeriesWeldData.h"

namespace {

using GeomExpect::expectRecordRoundTrip;
using PathRecords::recordOf;
using workpieces::OwnedPath;
using workpieces::readSearchPath;
using workpieces::readWeldPath;

struct ViewableCameraPath : TCameraPath {
    using TCameraPath::getViewPts;
};

// Paths of every class generated on the inside corner of the L-shaped part.
class LCornerPaths : public LCornerPart {
protected:
    template <class Path>
    Path& generate(Path& path)
    {
        initOnCorner(path);
        path.setWorkLen(4.5, -2.0);
        TWorkPath& asWorkPath = path;
        asWorkPath.geneWorkPtsOrg();
        return path;
    }
};

} // namespace

TEST_F(LCornerPaths, EveryClassGeneratesAndReloadsAsItself)
{
    TSearchPath search;
    ViewableCameraPath camera;
    TWeldPath weld;
    TMultiPath pass({1, 2, 3, 4, 5, 13.5, 2});
    generate(search);
    generate(camera);
    generate(weld).getEdgeType();
    generate(pass);

    for (TSearchPath* path : {static_cast<TSearchPath*>(&search), static_cast<TSearchPath*>(&camera)}) {
        ASSERT_EQ(path->getWorkPts().size(), 35u);
        const Json::Value written = recordOf(*path);
        OwnedPath<TSearchPath> loaded(readSearchPath(JsonText::roundTrip(written)));
        EXPECT_EQ(dynamic_cast<TCameraPath*>(loaded.get()) != nullptr, path == &camera);
        EXPECT_EQ(recordOf(*loaded), written);
    }
    for (TWeldPath* path : {static_cast<TWeldPath*>(&weld), static_cast<TWeldPath*>(&pass)}) {
        ASSERT_EQ(path->getWorkPts().size(), 35u);
        const Json::Value written = recordOf(*path);
        OwnedPath<TWeldPath> loaded(readWeldPath(JsonText::roundTrip(written)));
        EXPECT_EQ(typeid(*loaded), typeid(*path));
        EXPECT_EQ(recordOf(*loaded), written);
        EXPECT_EQ(loaded->getEdgeType(), "line");
    }

    // The loaded camera path shows the poses it stored, 15 back from the seam
    // along the tool axis (-1, 0, -1) / sqrt(2).
    ViewableCameraPath loaded;
    loaded.FromJson(JsonText::roundTrip(recordOf(camera)));
    const std::vector<LocEuler> shown = loaded.getViewPts();
    ASSERT_EQ(shown.size(), 35u);
    const double back = 15.0 / std::sqrt(2.0);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const gp_Pnt& stored = camera.getWorkPts()[i].loc;
        EXPECT_LT(shown[i].loc.Distance(gp_Pnt(stored.X() + back, stored.Y(), stored.Z() + back)), 1e-9) << i;
    }
    // The generated camera path shows the cut and extended poses: the first
    // pose cut and the new first one on the curve 4.5 from the start, one
    // pose added 2 beyond the end.
    const std::vector<LocEuler> current = camera.getViewPts();
    ASSERT_EQ(current.size(), 35u);
    EXPECT_NEAR(current.front().loc.Y(), 4.5, 1e-6);
    EXPECT_NEAR(current.back().loc.Y(), 102.0, 1e-9);
    EXPECT_NEAR(current.back().loc.X(), 50.0 + back, 1e-9);
}

TEST_F(LCornerPaths, SeriesDataOfGeneratedPathsReloads)
{
    TSeriesWeldData data;
    data.addSearchPath(&generate(*new TCameraPath()));
    data.addSearchPath(&generate(*new TSearchPath()));
    data.addWeldPath(&generate(*new TMultiPath({0, 0, 0, 0, 0, 15, 4})));
    generate(*data.getCombinePath());

    TSeriesWeldData loaded;
    ASSERT_NO_FATAL_FAILURE(expectRecordRoundTrip(data, loaded));
    EXPECT_NE(dynamic_cast<TCameraPath*>(loaded.getSearchPath(0)), nullptr);
    EXPECT_NE(dynamic_cast<TMultiPath*>(loaded.getWeldPath(0)), nullptr);
    EXPECT_EQ(loaded.getCombinePath()->getWorkPts().size(), 35u);
}
