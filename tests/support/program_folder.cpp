/*
 * Gives each test a temporary folder and points XDG_CONFIG_HOME at its config subfolder, so that
 * registry calls made here and those of the started program meet in one store. SetUp has to make
 * the folder before files, runs or settings can use it, and TearDown restores the environment
 * before dealing with the folder. A run goes through run_headless, and its results are read
 * afterwards from what it left in the folder. One GDI+ session serves the whole suite.
 */
#include "program_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <platform/utf.h>

#include "files.h"
#include "frame/encoder_lookup.h"

namespace program_test {

ULONG_PTR ProgramFolder::gdiplus_ = 0;

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

void ProgramFolder::SetUpTestSuite() {
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr);
}

void ProgramFolder::TearDownTestSuite() { Gdiplus::GdiplusShutdown(gdiplus_); }

void ProgramFolder::SetUp() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "program_folder_XXXXXX").string();
  // mkdtemp writes the unique name over the X characters in place, so `tmpl` holds the real path
  // afterwards.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  dir_ = tmpl;
  std::filesystem::create_directories(dir_ + "/config");
  // Goes through set_env, not setenv, so that TearDown puts the old value back.
  set_env("XDG_CONFIG_HOME", dir_ + "/config");
}

void ProgramFolder::TearDown() {
  for (const auto& [name, old] : saved_env_) {
    // An empty optional records that the variable did not exist, so it is removed again and not
    // set to an empty string.
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
  saved_env_.clear();
  // A failed test keeps its folder, with the script, stderr and screenshots, and prints where it
  // is.
  if (!HasFailure()) std::filesystem::remove_all(dir_);
  else std::fprintf(stderr, "kept %s\n", dir_.c_str());
}

void ProgramFolder::set_env(const std::string& name, const std::optional<std::string>& value) {
  // Only the first change of a variable saves its old value; a second one would otherwise record
  // the test's own value as the one to restore.
  if (!saved_env_.contains(name)) {
    const char* old = getenv(name.c_str());
    saved_env_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  if (value) setenv(name.c_str(), value->c_str(), 1);
  else unsetenv(name.c_str());
}

FolderRun ProgramFolder::run(const std::vector<std::string>& args, const std::string& script,
                             const std::map<std::string, std::string>& env) {
  std::vector<std::string> words;
  for (const std::string& a : args) words.push_back(replace_all(a, "DIR", dir_));
  FolderRun r;
  // Assigns the base part of FolderRun. Each run in a test writes the same script.txt and
  // stderr.txt, so a later run replaces those of an earlier one.
  static_cast<program_test::Run&>(r) = run_headless(exe_, words, dir_, replace_all(script, "DIR", dir_) + "\n", env);
  return r;
}

bool ProgramFolder::exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

std::string ProgramFolder::read(const std::string& name) const { return text_of(path(name)); }

void ProgramFolder::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path(name), std::ios::binary) << bytes;
}

void ProgramFolder::mkdir(const std::string& name) const { std::filesystem::create_directories(path(name)); }

void ProgramFolder::image(const std::string& name, int w, int h, Pixel c, const char* format) {
  Gdiplus::Bitmap bitmap(w, h, PixelFormat24bppRGB);
  {
    // The inner block ends the Graphics before the bitmap is saved.
    Gdiplus::Graphics g(&bitmap);
    g.Clear(Gdiplus::Color(255, BYTE(c.r), BYTE(c.g), BYTE(c.b)));
  }
  // A given `format` takes the place of the name's extension, so a file can hold bytes its name
  // does not suggest. path::extension keeps the dot, as in ".bmp".
  std::u16string ext = platform::to_utf16(format ? format : std::filesystem::path(name).extension().string());
  CLSID encoder;
  if (frame::find_encoder_by_extension(ext.c_str(), &encoder) < 0 || ext.empty())
    frame::find_encoder_by_mime(u"image/png", &encoder);
  std::u16string file = platform::to_utf16(path(name));
  ASSERT_EQ(bitmap.Save(file.c_str(), &encoder, nullptr), Gdiplus::Ok) << name;
}

Pixel ProgramFolder::pixel(const std::string& screenshot, int x, int y) {
  std::u16string file = platform::to_utf16(path(screenshot));
  Gdiplus::Bitmap shot(file.c_str());
  Gdiplus::Color c;
  // No real channel is negative, so a missing screenshot or a point outside it equals no expected
  // colour.
  if (shot.GetPixel(x, y, &c) != Gdiplus::Ok) return {-1, -1, -1};
  return {c.GetR(), c.GetG(), c.GetB()};
}

bool ProgramFolder::key_exists() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, settings_key_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

std::optional<std::pair<DWORD, std::vector<BYTE>>> ProgramFolder::value(const char16_t* name) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, settings_key_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  // `size` goes in as the buffer's capacity and comes back as the value's length, to which the
  // vector is cut below.
  DWORD type = 0, size = 1024;
  std::vector<BYTE> bytes(1024);
  LONG e = RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
  RegCloseKey(key);
  if (e != ERROR_SUCCESS) return std::nullopt;
  bytes.resize(size);
  return std::make_pair(type, bytes);
}

void ProgramFolder::set_value(const char16_t* name, DWORD type, const std::vector<BYTE>& bytes) {
  HKEY key;
  // Opens the key or creates it, so a test can seed settings before the program has ever run.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, settings_key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace program_test
