#pragma once

// The fonts the view draws labels in.
namespace ViewFonts {

// Maps the weld label font of the model ("SimHei", a font of another
// platform, which a Debian system does not have) onto the CJK fonts such a
// system has, WenQuanYi Micro Hei first, in the kernel's font manager: labels
// in that font then draw their Chinese text, and the kernel prints no warning
// that it is missing. Registers once per process, on the first call; later
// calls do nothing. Safe to call from several threads.
void installLabelFontAliases();

} // namespace ViewFonts
