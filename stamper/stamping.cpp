/*
 * Makes stamped copies of a folder's JPEG files. stamp_folder checks the folder, prepares the
 * output folder and walks the search results; stamp_picture draws on each decoded picture in
 * memory before the copy is encoded. One font and one brush serve the whole run. GDI+ must already
 * be started, because both functions create its objects.
 */
#include "stamping.h"

#include <string>

#include <platform/files.h>
#include <platform/shell.h>

#include "frame/encoder_lookup.h"

namespace stamper {

const WCHAR kNotice[] = u"© 2008-2026 Varneta Demo";
const WCHAR kFontFamily[] = u"Verdana";

bool stamp_picture(Gdiplus::Image* picture, const Gdiplus::Font& font, const Gdiplus::Brush& brush) {
  Gdiplus::Graphics graphics(picture);
  if (graphics.GetLastStatus() != Gdiplus::Ok) return false;
  Gdiplus::StringFormat format(0, LANG_NEUTRAL);
  format.SetAlignment(Gdiplus::StringAlignmentCenter);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  // The layout box is the whole picture, so a notice wider than the picture wraps inside it and
  // stays centred.
  const Gdiplus::RectF all(0, 0, static_cast<REAL>(picture->GetWidth()),
                           static_cast<REAL>(picture->GetHeight()));
  graphics.DrawString(kNotice, -1, &font, all, &format, &brush);
  return true;
}

RunResult stamp_folder(const WCHAR* folder) {
  if (!PathFileExistsW(folder)) return RunResult::NoFolder;
  const std::u16string base(folder);
  const std::u16string output = base + u"/Vystup", pattern = base + u"/*.jpg";
  // Every path stays within what the programs' path buffers hold.
  if (output.size() >= MAX_PATH) return RunResult::CannotCreateOutput;
  // A plain file named Vystup also passes the existence test; the saves then fail and the run ends
  // as SomeNotSaved.
  if (!PathFileExistsW(output.c_str()) && !CreateDirectoryW(output.c_str(), nullptr))
    return RunResult::CannotCreateOutput;

  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return RunResult::NoPictures;

  const Gdiplus::Font font(kFontFamily, kFontPoints, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
  const Gdiplus::SolidBrush brush{Gdiplus::Color(kNoticeColour)};
  bool all_saved = true;
  do {
    const std::u16string source = base + u"/" + entry.cFileName, target = output + u"/" + entry.cFileName;
    // In a do-while, continue still evaluates the condition, so the search moves on.
    if (source.size() >= MAX_PATH) continue;
    Gdiplus::Bitmap picture(source.c_str());
    if (picture.GetLastStatus() != Gdiplus::Ok) continue;
    stamp_picture(&picture, font, brush);  // without a surface the picture goes out unstamped
    CLSID jpeg;
    // The lookup must precede Save because it fills in the encoder's CLSID.
    const bool saved = target.size() < MAX_PATH && frame::find_encoder_by_mime(u"image/jpeg", &jpeg) >= 0 &&
                       picture.Save(target.c_str(), &jpeg) == Gdiplus::Ok;
    all_saved &= saved;
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return all_saved ? RunResult::Done : RunResult::SomeNotSaved;
}

}  // namespace stamper
