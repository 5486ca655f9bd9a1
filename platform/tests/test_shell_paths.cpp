// Path helpers, byte-size texts and known folders.
#include <gtest/gtest.h>
#include <platform/files.h>
#include <platform/shell.h>

#include "temp_folder.h"

using platform::to_utf8;

namespace {

// The extension runs from the last dot, but a dot in a folder name does not count: "/dir.d/file"
// has none. A closing slash stays with the last name, so "/a/dir/" gives "dir/".
TEST(ShellPaths, FindExtensionAndFileName) {
  struct Case {
    const char16_t* path;
    const char16_t* extension;
    const char16_t* file_name;
  } cases[] = {
      {u"/home/u/a.jpg", u".jpg", u"a.jpg"},
      {u"C.PNG", u".PNG", u"C.PNG"},
      {u"x.tar.gz", u".gz", u"x.tar.gz"},
      {u"/dir.d/file", u"", u"file"},
      {u"noext", u"", u"noext"},
      {u".hidden", u".hidden", u".hidden"},
      {u"/a/dir/", u"", u"dir/"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u16string(PathFindExtensionW(c.path)), c.extension) << to_utf8(c.path);
    EXPECT_EQ(std::u16string(PathFindFileNameW(c.path)), c.file_name) << to_utf8(c.path);
  }
  // The extension points into the path, at its terminator when there is none.
  const char16_t* p = u"abc";
  EXPECT_EQ(PathFindExtensionW(p), p + 3);
  EXPECT_EQ(PathFindExtensionW(nullptr), nullptr);
  EXPECT_EQ(PathFindFileNameW(nullptr), nullptr);
}

// The path is cut in place at its last slash, and the result says whether anything was cut. The
// root slash survives: "/slideshow" becomes "/", while "/" itself is left alone and gives FALSE. A
// closing slash is all that "/a/dir/" loses.
TEST(ShellPaths, RemoveFileSpec) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
    bool removed;
  } cases[] = {
      {u"/usr/lib/slidemenu.so", u"/usr/lib", true},
      {u"/slideshow", u"/", true},
      {u"/", u"/", false},
      {u"name", u"", true},
      {u"/a/dir/", u"/a/dir", true},
      {u"", u"", false},
  };
  for (const Case& c : cases) {
    WCHAR buf[MAX_PATH];
    std::u16string in(c.in);
    // The extra unit is the terminator, which the uninitialised buffer needs.
    std::copy(in.c_str(), in.c_str() + in.size() + 1, buf);
    EXPECT_EQ(PathRemoveFileSpecW(buf), c.removed ? TRUE : FALSE) << to_utf8(c.in);
    EXPECT_EQ(std::u16string(buf), c.out) << to_utf8(c.in);
  }
  EXPECT_FALSE(PathRemoveFileSpecW(nullptr));
}

TEST(ShellPaths, FileExists) {
  TempFolder t;
  t.write("f", "1");
  EXPECT_TRUE(PathFileExistsW((t / "f").c_str()));
  // A folder counts as existing, just as a file does.
  EXPECT_TRUE(PathFileExistsW(t.wide().c_str()));
  EXPECT_FALSE(PathFileExistsW((t / "g").c_str()));
  EXPECT_FALSE(PathFileExistsW(u""));
  EXPECT_FALSE(PathFileExistsW(nullptr));
}

// Sizes are divided by powers of 1024 and cut, not rounded: 2047 / 1024 = 1.999 gives "1,99", and
// 123456 / 1024 = 120.56 gives "120". Whole parts from 1000 to 1023 keep four digits, so 1048575
// is "1023 kB", and the next unit starts exactly at 1048576.
TEST(ShellByteSize, ThreeSignificantDigitsTruncated) {
  struct Case {
    LONGLONG size;
    const char16_t* text;
  } cases[] = {
      {0, u"0 bajtů"},
      {1023, u"1023 bajtů"},
      {1024, u"1,00 kB"},
      {1536, u"1,50 kB"},
      {2047, u"1,99 kB"},
      {10240, u"10,0 kB"},
      {123456, u"120 kB"},
      {1048575, u"1023 kB"},
      {1048576, u"1,00 MB"},
      {3500000000LL, u"3,25 GB"},
      {LONGLONG(1) << 62, u"4,00 EB"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::format_byte_size(c.size), c.text) << c.size;
  WCHAR buf[40];
  EXPECT_EQ(StrFormatByteSizeW(1536, buf, 40), buf);
  EXPECT_EQ(std::u16string(buf), u"1,50 kB");
  // Four units hold three characters and the terminator, so "1,50 kB" is cut to "1,5".
  WCHAR small[4];
  StrFormatByteSizeW(1536, small, 4);
  EXPECT_EQ(std::u16string(small), u"1,5");
  EXPECT_EQ(StrFormatByteSizeW(1, nullptr, 40), nullptr);
}

// The parser gets the file's text and the home folder as arguments, so this needs neither a real
// file nor the environment. $HOME is replaced by the third argument and a closing slash is
// dropped; a relative path or an absent key gives an empty string.
TEST(ShellFolders, UserDirsFile) {
  const std::string text =
      "# written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/Plocha\"\n"
      "XDG_PICTURES_DIR=\"$HOME/Obrázky\"\n"
      "XDG_MUSIC_DIR=\"relative/not/allowed\"\n"
      "XDG_VIDEOS_DIR=\"/srv/videa/\"\n";
  EXPECT_EQ(platform::xdg_user_dir(text, "XDG_PICTURES_DIR", "/home/u"), "/home/u/Obrázky");
  EXPECT_EQ(platform::xdg_user_dir(text, "XDG_DESKTOP_DIR", "/home/u"), "/home/u/Plocha");
  EXPECT_EQ(platform::xdg_user_dir(text, "XDG_VIDEOS_DIR", "/home/u"), "/srv/videa");
  EXPECT_EQ(platform::xdg_user_dir(text, "XDG_MUSIC_DIR", "/home/u"), "");
  EXPECT_EQ(platform::xdg_user_dir(text, "XDG_DOCUMENTS_DIR", "/home/u"), "");
}

// Runs `f` with HOME and XDG_CONFIG_HOME pointing into `t`.
template <typename F>
void with_home(const TempFolder& t, F f) {
  // The old values are copied, because setenv may invalidate what getenv returned.
  std::string home = getenv("HOME") ? getenv("HOME") : "";
  const char* cfg = getenv("XDG_CONFIG_HOME");
  std::string config = cfg ? cfg : "";
  setenv("HOME", t.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (t.path() + "/cfg").c_str(), 1);
  // A failed ASSERT inside the lambda returns from the lambda only, so the variables are still
  // restored.
  f();
  setenv("HOME", home.c_str(), 1);
  // The pointer serves only to tell whether the variable was set; an unset one is removed again
  // rather than left empty.
  if (cfg)
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

TEST(ShellFolders, PicturesFolder) {
  TempFolder t;
  with_home(t, [&] {
    WCHAR path[MAX_PATH];
    // Without CSIDL_FLAG_CREATE the call succeeds and names the folder although it does not exist.
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::u16string(path), t / "Pictures");  // no user-dirs file: the usual place
    EXPECT_FALSE(PathFileExistsW(path));

    std::filesystem::create_directories(t.path() + "/cfg");
    t.write("cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Obrázky\"\n");
    // The file written since the first call takes effect at once, and the create flag makes the
    // folder it names.
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_MYPICTURES | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::u16string(path), t / "Obrázky");
    EXPECT_TRUE(PathFileExistsW(path));

    // Application data maps to XDG_CONFIG_HOME itself.
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::u16string(path), t / "cfg");
    // An unknown folder number fails and also empties the buffer, which still held the path from
    // the call before.
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7F, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
    EXPECT_EQ(path[0], 0);
  });
}

}  // namespace
