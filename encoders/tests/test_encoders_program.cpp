// The real codec listing on the headless backend: the edit field's text
// from the dump, checked against the platform's own codec lists.
#include <gtest/gtest.h>

#include <platform/utf.h>

#include "encoders/listing.h"
#include "dump_text.h"
#include "files.h"
#include "headless_run.h"

namespace {

using program_test::control_text;

std::vector<BYTE> codecs(bool decoders, UINT* count) {
  UINT size = 0;
  (decoders ? Gdiplus::GetImageDecodersSize : Gdiplus::GetImageEncodersSize)(count, &size);
  std::vector<BYTE> block(size);
  auto* records = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
  if (decoders) Gdiplus::GetImageDecoders(*count, size, records);
  else Gdiplus::GetImageEncoders(*count, size, records);
  return block;
}

TEST(EncodersProgram, ListsEveryDecoderAndEncoderAndClosesWithExitCodeZero) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  UINT decoders = 0, encoders_ = 0;
  const std::vector<BYTE> d = codecs(true, &decoders), e = codecs(false, &encoders_);
  ASSERT_GT(decoders, 0u);
  ASSERT_GT(encoders_, 0u);
  std::string want;
  for (const std::u16string& line :
       encoders::listing(reinterpret_cast<const Gdiplus::ImageCodecInfo*>(d.data()), decoders,
                         reinterpret_cast<const Gdiplus::ImageCodecInfo*>(e.data()), encoders_))
    want += platform::to_utf8(line) + "\r\\n";  // the dump keeps CR and writes LF as \n
  Gdiplus::GdiplusShutdown(token);

  program_test::TempDir dir;
  for (const char* close : {"button 1", "key ESCAPE"}) {
    SCOPED_TRACE(close);
    const std::string script =
        "dump " + dir.path("dump.txt") + "\n" + close + "\ndump " + dir.path("after.txt") + "\n";
    ASSERT_EQ(program_test::run_program(ENCODERS_EXE, dir, script), 0)
        << program_test::text_of(dir.path("stderr.txt"));
    const std::string dump = program_test::text_of(dir.path("dump.txt"));
    EXPECT_NE(dump.find("class=\"#32770\" id=0 text=\"Encoders\""), std::string::npos) << dump;
    EXPECT_EQ(control_text(dump, 201), want);
    EXPECT_NE(want.find("MIME typ: image/jpeg\r\\nVerze: "), std::string::npos);
    // The close step itself ended the dialog.
    EXPECT_EQ(program_test::text_of(dir.path("after.txt")).find("#32770"), std::string::npos);
  }
}

}  // namespace
