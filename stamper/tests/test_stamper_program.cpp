// The stamper as a real executable on the headless backend, driven by
// scripts: the messages of a run, the folder picker, the caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <platform/gdiplus.h>

#include "program_test.h"

using program_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs the stamper executable on short scripts and checks what it leaves behind. Each test
// prepares files in the temporary directory, sends script lines that type into control 201 or
// press button 202 or 203, and searches the resulting dump for text. Since run() appends the dump
// command, shows() has something to read only after a run that reached it.
class StamperProgram : public program_test::ProgramTest {
 protected:
  StamperProgram() : ProgramTest(STAMPER_EXE) {}
  // The script must end in a newline, or the dump command would join its last line.
  int run(const std::string& script) { return ProgramTest::run(script + "dump " + dir_.path("dump.txt") + "\n"); }
  std::string dump() const { return program_test::text_of(dir_.path("dump.txt")); }
  bool shows(const std::string& part) const { return dump().find(part) != std::string::npos; }
};

TEST_F(StamperProgram, ARunOverAFolderEndsWithHotovo) {
  const std::string folder = dir_.path("fotky");
  fs::create_directory(folder);
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
    program_test::write_image(folder + "/" + name, 200, 100, [](int, int) { return 0x102040u; }, u"image/jpeg");
  EXPECT_EQ(run("type 201 " + folder + "\nmessagebox IDOK\nbutton 203\n"), 0);
  EXPECT_TRUE(shows("text=\"Stamper\"")) << dump();
  EXPECT_TRUE(shows("messagebox caption=\"\" text=\"Hotovo\" style=0x0")) << dump();
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) EXPECT_TRUE(fs::exists(folder + "/Vystup/" + name)) << name;
}

TEST_F(StamperProgram, MissingAndUncreatableFoldersAreErrors) {
  std::ofstream(dir_.path("soubor")) << "x";
  // One script makes both attempts: "nic" does not exist, while "soubor" is a file that passes the
  // existence test but cannot hold a subfolder.
  EXPECT_EQ(run("type 201 " + dir_.path("nic") + "\nbutton 203\ntype 201 " + dir_.path("soubor") +
                "\nbutton 203\n"),
            0);
  EXPECT_TRUE(shows("messagebox caption=\"Chyba\" text=\"Není vybraná složka\" style=0x10")) << dump();
  EXPECT_TRUE(shows("messagebox caption=\"Chyba\" text=\"Nepodřilo se vytvořit složku\" style=0x10")) << dump();
  EXPECT_FALSE(shows("Hotovo")) << dump();
}

TEST_F(StamperProgram, ARunThatCouldNotSaveEverythingEndsWithAnErrorBox) {
  const std::string folder = dir_.path("fotky");
  fs::create_directory(folder);
  program_test::write_image(folder + "/a.jpg", 60, 30, [](int, int) { return 0x102040u; }, u"image/jpeg");
  // The file satisfies stamp_folder's existence test for the output folder, so the failure shows
  // up only when saving.
  std::ofstream(folder + "/Vystup") << "a file where the output folder should be";
  EXPECT_EQ(run("type 201 " + folder + "\nbutton 203\n"), 0);
  EXPECT_TRUE(shows("messagebox caption=\"Chyba\" text=\"Některé obrázky se nepodařilo uložit\" style=0x10")) << dump();
  EXPECT_FALSE(shows("Hotovo")) << dump();
}

TEST_F(StamperProgram, AFolderWithoutJpegsSaysNothing) {
  EXPECT_EQ(run("type 201 " + dir_.path("") + "\nbutton 203\n"), 0);
  EXPECT_FALSE(shows("messagebox")) << dump();
  EXPECT_TRUE(fs::is_directory(dir_.path("Vystup")));
}

TEST_F(StamperProgram, ThePickerStartsOnTheCurrentFolderAndWritesItsChoice) {
  const std::string cwd = fs::current_path().string();
  EXPECT_EQ(run("cancel\nbutton 202\n"), 0);
  EXPECT_TRUE(shows("id=201 text=\"" + cwd + "\"")) << dump();
  EXPECT_EQ(run("folder " + dir_.path("") + "\nbutton 202\n"), 0);
  std::string chosen = dir_.path("");
  // The expected text has no closing quote, so it matches the folder with or without a trailing
  // slash. The size test keeps a bare "/" intact.
  if (chosen.size() > 1 && chosen.back() == '/') chosen.pop_back();
  EXPECT_TRUE(shows("id=201 text=\"" + chosen)) << dump();
}

// The key itself ends the dialog, so the dump after it never runs; after a
// key that does not end it, the dump runs.
TEST_F(StamperProgram, EnterAndEscapeEndTheProgram) {
  for (const char* key : {"RETURN", "ESCAPE"}) {
    // A dump left by an earlier run would defeat the absence check below.
    fs::remove(dir_.path("dump.txt"));
    EXPECT_EQ(run(std::string("key ") + key + "\n"), 0) << key;
    EXPECT_NE(stderr_text().find("line 2 (dump) did not run: the program ended"), std::string::npos)
        << key << ": " << stderr_text();
    EXPECT_FALSE(fs::exists(dir_.path("dump.txt"))) << key;
  }
  // The counter-check: the same harness does write a dump when the key leaves the dialog open.
  EXPECT_EQ(run("key F5\n"), 0);
  EXPECT_TRUE(fs::exists(dir_.path("dump.txt"))) << stderr_text();
}

}  // namespace
