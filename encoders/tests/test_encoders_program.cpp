// The real codec listing on the headless backend: the edit field's text
// from the dump, line by line.
#include <gtest/gtest.h>

#include "dump_text.h"
#include "files.h"
#include "headless_run.h"

namespace {

using program_test::control_text;

// The listing of the layer's codecs, line by line.
const char* const kListing[] = {
    "** Dekodéry GDI+ **",
    "",
    "Název: BMP codec",
    "Přípony souborů: *.BMP;*.DIB;*.RLE",
    "Formát: BMP",
    "MIME typ: image/bmp",
    "Verze: 1",
    "CLSID: {557CF400-1A04-11D3-9A73-0000F81EF32E}",
    "Format ID: {B96B3CAB-0728-11D3-9D7B-0000F81EF32E}",
    "",
    "Název: JPEG codec",
    "Přípony souborů: *.JPG;*.JPEG;*.JPE;*.JFIF",
    "Formát: JPEG",
    "MIME typ: image/jpeg",
    "Verze: 1",
    "CLSID: {557CF401-1A04-11D3-9A73-0000F81EF32E}",
    "Format ID: {B96B3CAE-0728-11D3-9D7B-0000F81EF32E}",
    "",
    "Název: GIF codec",
    "Přípony souborů: *.GIF",
    "Formát: GIF",
    "MIME typ: image/gif",
    "Verze: 1",
    "CLSID: {557CF402-1A04-11D3-9A73-0000F81EF32E}",
    "Format ID: {B96B3CB0-0728-11D3-9D7B-0000F81EF32E}",
    "",
    "Název: TIFF codec",
    "Přípony souborů: *.TIF;*.TIFF",
    "Formát: TIFF",
    "MIME typ: image/tiff",
    "Verze: 1",
    "CLSID: {557CF405-1A04-11D3-9A73-0000F81EF32E}",
    "Format ID: {B96B3CB1-0728-11D3-9D7B-0000F81EF32E}",
    "",
    "Název: PNG codec",
    "Přípony souborů: *.PNG",
    "Formát: PNG",
    "MIME typ: image/png",
    "Verze: 1",
    "CLSID: {557CF406-1A04-11D3-9A73-0000F81EF32E}",
    "Format ID: {B96B3CAF-0728-11D3-9D7B-0000F81EF32E}",
    "",
    "Název: ICO codec",
    "Přípony souborů: *.ICO",
    "Formát: ICO",
    "MIME typ: image/x-icon",
    "Verze: 1",
    "CLSID: {557CF407-1A04-11D3-9A73-0000F81EF32E}",
    "Format ID: {B96B3CB5-0728-11D3-9D7B-0000F81EF32E}",
    "",
    "",
    "** Kodeky GDI+ **",
    "",
    "Název: BMP codec",
    "Přípony souborů: *.BMP;*.DIB;*.RLE",
    "Formát: BMP",
    "MIME typ: image/bmp",
    "Verze: 1",
    "CLSID: {557CF400-1A04-11D3-9A73-0000F81EF32E}",
    "Format ID: {B96B3CAB-0728-11D3-9D7B-0000F81EF32E}",
    "",
    "Název: JPEG codec",
    "Přípony souborů: *.JPG;*.JPEG;*.JPE;*.JFIF",
    "Formát: JPEG",
    "MIME typ: image/jpeg",
    "Verze: 1",
    "CLSID: {557CF401-1A04-11D3-9A73-0000F81EF32E}",
    "Format ID: {B96B3CAE-0728-11D3-9D7B-0000F81EF32E}",
    "",
    "Název: GIF codec",
    "Přípony souborů: *.GIF",
    "Formát: GIF",
    "MIME typ: image/gif",
    "Verze: 1",
    "CLSID: {557CF402-1A04-11D3-9A73-0000F81EF32E}",
    "Format ID: {B96B3CB0-0728-11D3-9D7B-0000F81EF32E}",
    "",
    "Název: TIFF codec",
    "Přípony souborů: *.TIF;*.TIFF",
    "Formát: TIFF",
    "MIME typ: image/tiff",
    "Verze: 1",
    "CLSID: {557CF405-1A04-11D3-9A73-0000F81EF32E}",
    "Format ID: {B96B3CB1-0728-11D3-9D7B-0000F81EF32E}",
    "",
    "Název: PNG codec",
    "Přípony souborů: *.PNG",
    "Formát: PNG",
    "MIME typ: image/png",
    "Verze: 1",
    "CLSID: {557CF406-1A04-11D3-9A73-0000F81EF32E}",
    "Format ID: {B96B3CAF-0728-11D3-9D7B-0000F81EF32E}",
    "",
};

// Runs the built program twice, once for each way of closing its dialog, and compares the whole
// edit field with `kListing`. That table holds six decoders but five encoders, since ICO appears
// just among the decoders. With eight lines per codec this makes 2 + 48 + 3 + 40 = 93 lines.
TEST(EncodersProgram, ListsEveryDecoderAndEncoderAndClosesWithExitCodeZero) {
  std::string want;
  // Each line gets its ending, the last one included, so the expected text finishes with the
  // ending of an empty line.
  for (const char* line : kListing) want += std::string(line) + "\r\\n";  // the dump keeps CR and writes LF as \n

  program_test::TempDir dir;
  // Button 1 is IDOK, the dialog's push button; Escape closes the dialog from the keyboard
  // instead.
  for (const char* close : {"button 1", "key ESCAPE"}) {
    // Names the closing step in a failure message, since both passes run the same checks.
    SCOPED_TRACE(close);
    // The order matters: the first dump needs the dialog open, and the second is taken after the
    // closing step to show that it has gone.
    const std::string script =
        "dump " + dir.path("dump.txt") + "\n" + close + "\ndump " + dir.path("after.txt") + "\n";
    // A wrong exit code ends the whole test here, so the dumps of a failed run are not examined
    // and a second closing step is not tried. The program's stderr is added to the message.
    ASSERT_EQ(program_test::run_program(ENCODERS_EXE, dir, script), 0)
        << program_test::text_of(dir.path("stderr.txt"));
    const std::string dump = program_test::text_of(dir.path("dump.txt"));
    // #32770 is the window class of standard dialogs, and the title shows that this one is the
    // program's own.
    EXPECT_NE(dump.find("class=\"#32770\" id=0 text=\"Encoders\""), std::string::npos) << dump;
    // 201 is IDC_VYPIS, the edit field. The dialog resource has the same number, but here it
    // selects a control.
    EXPECT_EQ(control_text(dump, 201), want);
    // The close step itself ended the dialog.
    EXPECT_EQ(program_test::text_of(dir.path("after.txt")).find("#32770"), std::string::npos);
  }
}

}  // namespace
