// Drawing the copyright notice into the JPEG photographs of a folder and
// writing the results into its "Vystup" subfolder: plain functions the
// dialog calls.
#pragma once

#include <platform/gdiplus.h>

namespace stamper {

// The notice, and how it is drawn: 26-point bold letters (so their height
// follows each picture's resolution), semi-transparent yellow, centred in
// the whole picture.
extern const WCHAR kNotice[];
extern const WCHAR kFontFamily[];
constexpr REAL kFontPoints = 26;
constexpr Gdiplus::ARGB kNoticeColour = 0xA0FFFF00;

// Draws the notice into `picture`. False when the picture offers no
// drawing surface.
bool stamp_picture(Gdiplus::Image* picture, const Gdiplus::Font& font, const Gdiplus::Brush& brush);

enum class RunResult {
  NoFolder,            // nothing of that name exists
  CannotCreateOutput,  // the output folder is missing and cannot be made
  NoPictures,          // no entry matches; the output folder stays
  Done,
  SomeNotSaved,        // the run went through, but a decoded picture could not be written
};

// Stamps every "*.jpg" entry of `folder` (case ignored) into
// `folder`/Vystup under the same name, overwriting earlier output. A file
// that cannot be decoded is skipped; one that cannot be written does not stop
// the rest either, but the run then ends as SomeNotSaved. The sources are only
// read.
RunResult stamp_folder(const WCHAR* folder);

}  // namespace stamper
