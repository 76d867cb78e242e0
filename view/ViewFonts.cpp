#include "view/ViewFonts.h"

#include <Font_FontMgr.hxx>

#include <mutex>

namespace ViewFonts {

namespace {

// The font the model asks for, and the CJK fonts of Debian's font packages
// (fonts-wqy-microhei, fonts-wqy-zenhei, fonts-noto-cjk) that stand in for
// it, the first one installed winning.
constexpr const char* kLabelFont = "SimHei";
constexpr const char* kStandIns[] = {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Noto Sans CJK SC"};

} // namespace

void installLabelFontAliases()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const opencascade::handle<Font_FontMgr> fonts = Font_FontMgr::GetInstance();
        for (const char* font : kStandIns)
            fonts->AddFontAlias(kLabelFont, font);
    });
}

} // namespace ViewFonts
