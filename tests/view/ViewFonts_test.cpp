// The weld label font: mapped onto an installed CJK font when a view starts,
// so that labels draw their Chinese text and the kernel prints no warning.
#include "view/ViewFonts.h"

#include <AIS_TextLabel.hxx>
#include <Font_FTFont.hxx>
#include <Font_FontMgr.hxx>
#include <Graphic3d_ZLayerId.hxx>
#include <OSD_File.hxx>
#include <OSD_Path.hxx>
#include <Resource_Unicode.hxx>
#include <TColStd_SequenceOfHAsciiString.hxx>
#include <TCollection_ExtendedString.hxx>
#include <gtest/gtest.h>

#include <string>

#include "view/ViewTestSupport.h"

namespace {

// "焊缝1" (weld seam 1) in GBK, as the model holds weld names.
const char* const kGbkName = "\xba\xb8\xb7\xec"
                             "1";

// A weld label as the model builds it: the GBK name converted to Unicode, in
// "SimHei", at constant size in the on-screen overlay layer, display mode 0.
opencascade::handle<AIS_TextLabel> weldLabel()
{
    TCollection_ExtendedString text;
    Resource_Unicode::ConvertGBToUnicode(kGbkName, text);
    opencascade::handle<AIS_TextLabel> label = new AIS_TextLabel();
    label->SetText(text);
    label->SetFont("SimHei");
    label->SetColor(Quantity_NOC_YELLOW);
    label->SetHeight(32);
    label->SetPosition(gp_Pnt(0, 0, 0));
    label->SetTransparency(0.0);
    label->SetZoomable(false);
    label->SetZLayer(Graphic3d_ZLayerId_TopOSD);
    label->SetDisplayMode(0);
    return label;
}

using WeldLabelFont = ViewTest::OffscreenView;

} // namespace

// Loading the view library installs nothing; a view's start does (the
// fixture's InitViewer, below). Each test runs in a process of its own.
TEST(ViewFontsBeforeAView, NoAliasUntilAViewStarts)
{
    TColStd_SequenceOfHAsciiString aliases;
    Font_FontMgr::GetInstance()->GetFontAliases(aliases, "SimHei");
    EXPECT_EQ(aliases.Length(), 0);
}

TEST_F(WeldLabelFont, LabelFontResolvesToAnInstalledCjkFont)
{
    VIEW_TEST_REQUIRE_DISPLAY();
    Font_FontAspect aspect = Font_FontAspect_Regular;
    const opencascade::handle<Font_SystemFont> font
        = Font_FontMgr::GetInstance()->FindFont("SimHei", Font_StrictLevel_Aliases, aspect, false);
    ASSERT_FALSE(font.IsNull());
    EXPECT_EQ(std::string(font->FontName().ToCString()), "WenQuanYi Micro Hei");
    ASSERT_TRUE(font->HasFontAspect(Font_FontAspect_Regular));
    EXPECT_TRUE(OSD_File(OSD_Path(font->FontPath(Font_FontAspect_Regular))).Exists());

    // Its face has a glyph for every character of the converted name.
    const opencascade::handle<Font_FTFont> face = Font_FTFont::FindAndCreate(
        "SimHei", Font_FontAspect_Regular, Font_FTFontParams(32, 96), Font_StrictLevel_Aliases);
    ASSERT_FALSE(face.IsNull());
    TCollection_ExtendedString text;
    Resource_Unicode::ConvertGBToUnicode(kGbkName, text);
    ASSERT_EQ(text.Length(), 3);
    for (int i = 1; i <= text.Length(); ++i)
        EXPECT_TRUE(face->HasSymbol(text.Value(i))) << i;
    EXPECT_TRUE(Font_FTFont::IsCharFromCJK(text.Value(1)));

    // A second start adds nothing.
    THalvik second;
    ASSERT_TRUE(second.InitViewer());
    TColStd_SequenceOfHAsciiString aliases;
    Font_FontMgr::GetInstance()->GetFontAliases(aliases, "SimHei");
    EXPECT_EQ(aliases.Length(), 3);
}

TEST_F(WeldLabelFont, WeldLabelDrawsWithoutAFontWarning)
{
    VIEW_TEST_REQUIRE_DISPLAY();
    const opencascade::handle<AIS_TextLabel> label = weldLabel();
    testing::internal::CaptureStdout();
    halvik.context->Display(label, 0, -1, false);
    halvik.view->Redraw();
    const auto image = dump("label.png");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("Font_FontMgr"), std::string::npos) << printed;
    EXPECT_GT(ViewTest::countNear(image, Quantity_Color(Quantity_NOC_YELLOW), 0.25), 50);
}
