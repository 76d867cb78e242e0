#pragma once

// Fixed texts of the view library.
namespace ViewTexts {

// Key under which model objects register the view's observer.
inline constexpr const char* kObserverName = "Context";
// Written to standard output, without a line end, when mirroring a model
// object into the context fails.
inline constexpr const char* kUpdateError = "error at update Context";
// Written to standard error, with a line end, when a pick query fails.
inline constexpr const char* kSelectError = "Exception catched by THalvik::GetSelectedShape";
// Title of the hidden window behind an off-screen view.
inline constexpr const char* kHiddenWindowTitle = "OCC_WNT";

} // namespace ViewTexts
