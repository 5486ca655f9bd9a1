// The plain rules of the GTK backend: key codes, menu labels and the texts
// and patterns of the native dialogs.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>

#include <platform/user_constants.h>

#include "backend/gtk/gtk_dialog_text.h"
#include "backend/gtk/gtk_keys.h"
#include "backend/gtk/gtk_language.h"
#include "backend/gtk/gtk_menus.h"

namespace platform::gtk {
namespace {

// Several keys share one code: letters of either case, left and right modifiers, the keypad's
// arrows and Enter with the main ones. The keypad's digits keep codes of their own.
TEST(GtkKeys, KeyValuesBecomeVirtualKeyCodes) {
  struct Case {
    unsigned keyval;
    UINT vk;
  };
  const Case cases[] = {
      {GDK_KEY_a, 'A'},           {GDK_KEY_Z, 'Z'},          {GDK_KEY_0, '0'},
      {GDK_KEY_9, '9'},           {GDK_KEY_KP_7, VK_NUMPAD7}, {GDK_KEY_F1, VK_F1},
      {GDK_KEY_F12, VK_F12},      {GDK_KEY_Left, VK_LEFT},   {GDK_KEY_KP_Up, VK_UP},
      {GDK_KEY_Escape, VK_ESCAPE}, {GDK_KEY_Pause, VK_PAUSE}, {GDK_KEY_Return, VK_RETURN},
      {GDK_KEY_KP_Enter, VK_RETURN}, {GDK_KEY_Control_R, VK_CONTROL},
      {GDK_KEY_Alt_L, VK_MENU},   {GDK_KEY_Shift_R, VK_SHIFT}, {GDK_KEY_ISO_Left_Tab, VK_TAB},
      {GDK_KEY_Delete, VK_DELETE}, {GDK_KEY_minus, VK_OEM_MINUS}, {GDK_KEY_period, VK_OEM_PERIOD},
      {GDK_KEY_Next, VK_NEXT},    {GDK_KEY_space, VK_SPACE},
      // Keys the programs cannot name.
      {GDK_KEY_ecaron, 0},        {GDK_KEY_exclam, 0},       {GDK_KEY_VoidSymbol, 0},
  };
  // On a failure the key value is printed in hexadecimal, the form the GDK headers list it in.
  for (const Case& c : cases) EXPECT_EQ(vk_from_keyval(c.keyval), c.vk) << std::hex << c.keyval;
}

TEST(GtkMenus, AmpersandMnemonicsBecomeUnderscores) {
  std::string shortcut;
  EXPECT_EQ(mnemonic_label(u"&Konec", &shortcut), "_Konec");
  EXPECT_EQ(shortcut, "");
  // A doubled ampersand is a literal one and marks no mnemonic. The shortcut argument may be left
  // out.
  EXPECT_EQ(mnemonic_label(u"Tisk && náhled"), "Tisk & náhled");
  // GTK reads a single underscore as the mnemonic mark, so one that belongs to the text has to be
  // doubled.
  EXPECT_EQ(mnemonic_label(u"a_b &Cd"), "a__b _Cd");
  // What follows the tab is the shortcut; it goes to the second argument and leaves the label.
  EXPECT_EQ(mnemonic_label(u"&Otevřít...\tCtrl+O", &shortcut), "_Otevřít...");
  EXPECT_EQ(shortcut, "Ctrl+O");
  // An ampersand with no letter after it is dropped.
  EXPECT_EQ(mnemonic_label(u"konec&"), "konec");
}

TEST(GtkDialogs, FilterPatternsIgnoreCase) {
  // Glob matching tells upper from lower case, so each letter becomes a class of both. The blanks
  // around a pattern go, or they would have to occur in the file name.
  EXPECT_EQ(glob_patterns(u"*.bmp;*.JPG; *.tiff "),
            (std::vector<std::string>{"*.[bB][mM][pP]", "*.[jJ][pP][gG]", "*.[tT][iI][fF][fF]"}));
  // Taken literally, "*.*" would hide names without a dot, while in a Windows filter it stands for
  // all files.
  EXPECT_EQ(glob_patterns(u"*.*"), std::vector<std::string>{"*"});
  EXPECT_EQ(glob_patterns(u";;"), std::vector<std::string>{});
}

// The folder comes from the first source that has one: the proposed path itself, then the initial
// folder, then the working folder. A relative result is put behind the working folder, without
// doubling a slash that already ends it.
TEST(GtkDialogs, ProposedPathSplitsIntoFolderAndName) {
  struct Case {
    const char *initial, *initial_dir, *working, *folder, *name;
  } cases[] = {
      {"/home/u/foto.jpg", "/tmp", "/w", "/home/u", "foto.jpg"},
      {"foto.jpg", "/tmp", "/w", "/tmp", "foto.jpg"},
      {"/foto.jpg", "", "/w", "/", "foto.jpg"},
      {"", "/data", "/w", "/data", ""},
      // Nothing proposed: the working folder, not GTK's recent files.
      {"", "", "/w", "/w", ""},
      {"foto.jpg", "", "/w", "/w", "foto.jpg"},
      // Relative folders are the working folder's.
      {"fotky/foto.jpg", "", "/w/", "/w/fotky", "foto.jpg"},
      {"foto.jpg", "fotky", "/w", "/w/fotky", "foto.jpg"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.initial) + " | " + c.initial_dir + " | " + c.working);
    ProposedPath p = split_proposed(c.initial, c.initial_dir, c.working);
    EXPECT_EQ(p.folder, c.folder);
    EXPECT_EQ(p.name, c.name);
  }
}

TEST(GtkDialogs, DefaultExtensionOnlyForNamesWithout) {
  EXPECT_EQ(with_default_extension("/a/b", "png"), "/a/b.png");
  EXPECT_EQ(with_default_extension("/a/b.jpg", "png"), "/a/b.jpg");
  // The dot in the folder's name is no extension, and an extension given with its own dot does not
  // get a second one.
  EXPECT_EQ(with_default_extension("/a.d/b", ".png"), "/a.d/b.png");
  EXPECT_EQ(with_default_extension("/a/b", ""), "/a/b");
}

TEST(GtkDialogs, NewCustomColourComesFirst) {
  COLORREF custom[16];
  // Each slot holds its index plus one, so a value tells where it came from: after one insertion
  // slot 1 holds 1, which was in slot 0.
  for (int i = 0; i < 16; ++i) custom[i] = static_cast<COLORREF>(i + 1);
  add_custom_color(custom, 0x123456);
  EXPECT_EQ(custom[0], 0x123456u);
  EXPECT_EQ(custom[1], 1u);
  EXPECT_EQ(custom[15], 15u);  // 16 fell out
  add_custom_color(custom, 5);  // already there: nothing moves
  EXPECT_EQ(custom[0], 0x123456u);
  // The first insertion moved 5 from slot 4 to slot 5, and it must still be there.
  EXPECT_EQ(custom[5], 5u);
}

TEST(GtkDialogs, MessageBoxButtonsByStyle) {
  MessageBoxButtons b = message_box_buttons(MB_OK);
  ASSERT_EQ(b.list.size(), 1u);
  EXPECT_EQ(b.default_id, IDOK);
  EXPECT_EQ(b.close_id, IDOK);
  b = message_box_buttons(MB_YESNOCANCEL | MB_DEFBUTTON2);
  // ASSERT rather than EXPECT, as the next line indexes the list.
  ASSERT_EQ(b.list.size(), 3u);
  EXPECT_EQ(b.list[0].id, IDYES);
  EXPECT_EQ(b.default_id, IDNO);
  EXPECT_EQ(b.close_id, IDCANCEL);
  b = message_box_buttons(MB_YESNO | MB_DEFBUTTON3);  // no third button: the first
  EXPECT_EQ(b.default_id, IDYES);
  EXPECT_EQ(b.close_id, 0);  // a yes/no box cannot be closed
  // The icon bits share the style word with the buttons and must not change which buttons appear.
  b = message_box_buttons(MB_ABORTRETRYIGNORE | MB_ICONERROR);
  EXPECT_EQ(b.list[2].id, IDIGNORE);
  EXPECT_EQ(b.close_id, 0);
  // Here a third button exists, so MB_DEFBUTTON3 picks it instead of falling back to the first.
  b = message_box_buttons(MB_CANCELTRYCONTINUE | MB_DEFBUTTON3);
  EXPECT_EQ(b.default_id, IDCONTINUE);
}

TEST(GtkLanguage, StockTextsAreCzechWhateverTheLocale) {
  // GTK's own catalogue, where GTK binds it.
  bindtextdomain("gtk30", "/usr/share/locale");
  // Without this gettext converts to the locale's character set, and "C" has no "ř" or "š".
  bind_textdomain_codeset("gtk30", "UTF-8");
  for (const char* locale : {"C", "C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"}) {
    // The environment has to be set before setlocale, which reads it when given "".
    setenv("LC_ALL", locale, 1);
    // gettext prefers LANGUAGE to the locale, so this is a second setting that use_czech_messages
    // has to overcome.
    setenv("LANGUAGE", "en", 1);
    setlocale(LC_ALL, "");
    use_czech_messages();
    EXPECT_STREQ(dgettext("gtk30", "_Cancel"), "_Zrušit") << locale;
    EXPECT_STREQ(dgettext("gtk30", "_Open"), "_Otevřít") << locale;
  }
  unsetenv("LC_ALL");
  // Puts the process back into the locale a C program starts in, for the tests that run after this
  // one.
  setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace platform::gtk
