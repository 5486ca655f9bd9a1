// The handler's menu item, help text and command, driven as a shell drives it.
#include <platform/strings.h>
#include <platform/utf.h>

#include "command_line.h"
#include "slidemenu_host.h"

namespace {

using Lines = std::vector<std::string>;

// A null verb is command offset 0, the handler's own item; small numbers cast to a pointer stand
// for other offsets.
CMINVOKECOMMANDINFO invocation(LPCSTR verb) {
  return {sizeof(CMINVOKECOMMANDINFO), 0, nullptr, verb, nullptr, nullptr, SW_SHOW, 0, nullptr};
}

}  // namespace

TEST(SlidemenuCommandLine, BlankThenEachPathQuotedAfterABlank) {
  EXPECT_EQ(slideshow_command_line({}), u" ");
  EXPECT_EQ(slideshow_command_line({u"/a.jpg", u"/b c.png"}), u"  \"/a.jpg\" \"/b c.png\"");
  EXPECT_EQ(slideshow_command_line({u"/say \"hi\".jpg", u"/zaloha\\"}),
            u"  \"/say \\\"hi\\\".jpg\" \"/zaloha\\\\\"");
}

TEST_F(SlidemenuHost, MenuItemGoesWhereTheShellSaysExceptForTheDefaultOnlyPass) {
  IContextMenu* handler = create<IContextMenu>();
  ASSERT_NE(handler, nullptr);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, u"Otevřít");
  AppendMenuW(menu, MF_STRING, 2, u"Tisk");
  // Position 1 puts the item between the two existing ones, and it takes the first id of the
  // offered range, 100. The result reports one item added.
  EXPECT_EQ(handler->QueryContextMenu(menu, 1, 100, 200, CMF_NORMAL), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1));
  ASSERT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetMenuItemID(menu, 1), 100u);
  WCHAR text[64] = {};
  GetMenuStringW(menu, 1, text, 64, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(text), u"Promítnout obrázek(-y)");

  // A double-click asks for the default command only: nothing is added.
  EXPECT_EQ(handler->QueryContextMenu(menu, 0, 300, 400, CMF_DEFAULTONLY), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0));
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  DestroyMenu(menu);
  // The item counts as added even where the menu would not take it.
  EXPECT_EQ(handler->QueryContextMenu(menu, 0, 100, 200, CMF_NORMAL), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1));
  handler->Release();
}

TEST_F(SlidemenuHost, HelpTextOnlyForWideRequestsAndCutToTheBuffer) {
  IContextMenu* handler = create<IContextMenu>();
  ASSERT_NE(handler, nullptr);
  // Nine marks and the terminator fill the 10-character buffer, so a call that writes nothing
  // leaves exactly this string.
  const std::u16string untouched(9, u'#');
  struct Case {
    UINT flags;
    UINT_PTR command;
    HRESULT result;
    std::u16string written;  // what the 10-character buffer then holds
  };
  // GetCommandString tests single bits, not whole values. 0x0C contains the Unicode bit and gets
  // the text, 0x03 contains the narrow help bit and succeeds without text, and 0x08 has neither
  // and fails. For a wide request with a command other than 0 the call succeeds but leaves the
  // buffer alone. The cut text is nine characters, "Promítne " with its blank, plus the
  // terminator.
  const Case cases[] = {
      {GCS_VERBA, 0, E_FAIL, untouched},       {GCS_VALIDATEA, 0, E_FAIL, untouched},
      {0x08, 0, E_FAIL, untouched},            {GCS_HELPTEXTA, 0, S_OK, untouched},
      {0x03, 0, S_OK, untouched},              {GCS_HELPTEXTW, 0, S_OK, u"Promítne "},
      {GCS_VERBW, 0, S_OK, u"Promítne "},      {GCS_VALIDATEW, 0, S_OK, u"Promítne "},
      {0x0C, 0, S_OK, u"Promítne "},           {GCS_HELPTEXTW, 1, S_OK, untouched},
      {GCS_VERBW, 7, S_OK, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", command " << c.command);
    WCHAR buffer[10];
    for (WCHAR& ch : buffer) ch = u'#';
    // The terminator keeps the buffer readable as a string where the call leaves it untouched.
    buffer[9] = 0;
    EXPECT_EQ(handler->GetCommandString(c.command, c.flags, nullptr, reinterpret_cast<LPSTR>(buffer), 10), c.result);
    EXPECT_EQ(std::u16string(buffer), c.written);
  }
  WCHAR whole[64] = {};
  ASSERT_EQ(handler->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<LPSTR>(whole), 64), S_OK);
  EXPECT_EQ(std::u16string(whole), u"Promítne vybraný obrázek/obrázky");
  handler->Release();
}

// One object is initialized repeatedly here: the two failures must not keep it from accepting a
// later selection.
TEST_F(SlidemenuHost, InitializeTakesTheWholeSelectionEachTime) {
  IShellExtInit* init = create<IShellExtInit>();
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(init->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
  DropDataObject refusing({u"/tmp/a.jpg"}, true);
  EXPECT_EQ(init->Initialize(nullptr, &refusing, nullptr), E_INVALIDARG);
  // The handler asked once and took the refusal as final; it does not try another format.
  EXPECT_EQ(refusing.requests, 1);

  // An empty selection is a selection: the slideshow starts with no files.
  IContextMenu* handler = nullptr;
  // The second interface belongs to the same object, so the command sees the files that Initialize
  // stored through `init`. Each pointer holds its own reference and needs its own Release.
  ASSERT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&handler)), S_OK);
  DropDataObject empty({});
  EXPECT_EQ(init->Initialize(nullptr, &empty, nullptr), S_OK);
  CMINVOKECOMMANDINFO info = invocation(nullptr);
  EXPECT_EQ(handler->InvokeCommand(&info), S_OK);
  // The blank at the start of the command line stands for the program word, so argc is 1 even
  // without files.
  EXPECT_EQ(runs(1), std::vector<Lines>{{"argc=1"}});
  handler->Release();
  init->Release();
}

TEST_F(SlidemenuHost, TheCommandStartsTheSlideshowWithTheLatestSelectionInOrder) {
  // No handler object exists yet, so the library may be unloaded; while one lives the answer is
  // S_FALSE, and it turns back to S_OK after the last Release.
  EXPECT_EQ(can_unload_now(), S_OK);
  IShellExtInit* init = create<IShellExtInit>();
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(can_unload_now(), S_FALSE);
  IContextMenu* handler = nullptr;
  ASSERT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&handler)), S_OK);

  // This selection must leave no trace: Initialize clears the stored list before filling it with
  // the next one.
  DropDataObject first({u"/tmp/old.jpg"});
  ASSERT_EQ(init->Initialize(nullptr, &first, nullptr), S_OK);
  // A mixed selection goes on whole, in the shell's order; a path with blanks stays one word.
  DropDataObject data({u"/tmp/c.jpg", u"/tmp/dva obrázky/b c.jpg", u"/tmp/a.jpg", u"/tmp/poznámky.txt"});
  ASSERT_EQ(init->Initialize(nullptr, &data, nullptr), S_OK);

  // Verbs given as text and other offsets are not this handler's: nothing starts.
  CMINVOKECOMMANDINFO by_name = invocation("open");
  EXPECT_EQ(handler->InvokeCommand(&by_name), S_OK);
  CMINVOKECOMMANDINFO other = invocation(reinterpret_cast<LPCSTR>(1));
  EXPECT_EQ(handler->InvokeCommand(&other), S_OK);
  // The low 16 bits of 0x10000 are zero, so a check of the low word alone would take it for offset
  // 0. The handler compares the whole pointer-sized value.
  CMINVOKECOMMANDINFO high = invocation(reinterpret_cast<LPCSTR>(0x10000));
  EXPECT_EQ(handler->InvokeCommand(&high), S_OK);

  CMINVOKECOMMANDINFO ours = invocation(nullptr);
  EXPECT_EQ(handler->InvokeCommand(&ours), S_OK);
  // Five words: the program word and the four paths of the second selection.
  Lines expected = {"argc=5", "/tmp/c.jpg", "/tmp/dva obrázky/b c.jpg", "/tmp/a.jpg", "/tmp/poznámky.txt"};
  // Exactly one run is expected, so a start caused by any of the three calls above would show up
  // as an additional entry.
  EXPECT_EQ(runs(1), std::vector<Lines>{expected});

  handler->Release();
  init->Release();
  EXPECT_EQ(can_unload_now(), S_OK);
}

TEST_F(SlidemenuHost, UnknownClassAndMissingSlideshowAreFailures) {
  IClassFactory* factory = nullptr;
  // An interface id serves here as a class id that the library does not know.
  EXPECT_EQ(get_class_object(IID_IUnknown, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(factory, nullptr);

  // The library is already loaded, so the object can still be created and given its files; only
  // starting the program fails.
  std::filesystem::remove(dir_ / "slideshow");
  IShellExtInit* init = create<IShellExtInit>();
  ASSERT_NE(init, nullptr);
  DropDataObject data({u"/tmp/a.jpg"});
  ASSERT_EQ(init->Initialize(nullptr, &data, nullptr), S_OK);
  IContextMenu* handler = nullptr;
  ASSERT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&handler)), S_OK);
  CMINVOKECOMMANDINFO info = invocation(nullptr);
  // The handler wraps the system error of the failed start in an HRESULT, so the caller can tell
  // the reason.
  EXPECT_EQ(handler->InvokeCommand(&info), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  // Expecting 0 runs makes the helper look once and return without waiting.
  EXPECT_TRUE(runs(0).empty());
  handler->Release();
  init->Release();
}

TEST_F(SlidemenuHost, ASelectionBeyondTheSystemsLimitStartsNothingAndSaysSo) {
  IShellExtInit* init = create<IShellExtInit>();
  ASSERT_NE(init, nullptr);
  // 40,000 paths of 250 characters: far more than a process may be given.
  const std::u16string name = u"/tmp/" + std::u16string(240, u'x') + u".jpg";
  // Each path takes 252 characters of the command line, 249 of its own plus a blank and two
  // quotes, so 40,000 of them make about 10 million.
  DropDataObject data(std::vector<std::u16string>(40000, name));
  // Initialize stores the list without regard to its total length; the limit is met only when the
  // process is started.
  ASSERT_EQ(init->Initialize(nullptr, &data, nullptr), S_OK);
  IContextMenu* handler = nullptr;
  ASSERT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&handler)), S_OK);
  CMINVOKECOMMANDINFO info = invocation(nullptr);
  // Only failure is required, not a particular code.
  EXPECT_TRUE(FAILED(handler->InvokeCommand(&info)));
  EXPECT_TRUE(runs(0).empty());
  handler->Release();
  init->Release();
}
