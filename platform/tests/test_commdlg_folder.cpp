/*
 * Checks SHBrowseForFolderW together with its callback, using answers queued on the headless
 * backend. An answer has to be queued before the call, since the call returns only when the dialog
 * is over. Along the way the callback records its messages in a Calls object that it reaches
 * through lParam, and the tests compare that record with the returned item list and with
 * last_browse().
 */
#include <platform/commdlg.h>

#include "commdlg/folder_browser.h"
#include "temp_folder.h"
#include "user_test_support.h"

namespace {

// What the callback saw. It lives on the test's stack, which is enough because the callback runs
// inside SHBrowseForFolderW.
struct Calls {
  std::vector<UINT> messages;
  std::u16string selected;
  HWND browse = nullptr;
};

// The shared folder-picker callback of the programs.
int CALLBACK picker(HWND hwnd, UINT msg, LPARAM lp, LPARAM data) {
  auto* calls = reinterpret_cast<Calls*>(data);
  calls->messages.push_back(msg);
  calls->browse = hwnd;
  // The preselection is sent at initialisation, before the user is asked, so that it can still
  // shape the question.
  if (msg == BFFM_INITIALIZED)
    SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(u"/start/here"));
  if (msg == BFFM_SELCHANGED) {
    WCHAR path[MAX_PATH];
    // For this message lp carries an item list, which has to be turned into a path before it can
    // be stored or shown as status.
    if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lp), path)) {
      calls->selected = path;
      SendMessageW(hwnd, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
  }
  return 0;
}

class FolderTest : public user_test::UserTest {};

}  // namespace

TEST_F(FolderTest, CallbackPreselectsAndSeesTheChosenFolder) {
  TempFolder dir;
  std::u16string chosen = platform::to_utf16(dir.path());
  headless().queue_answer({platform::HeadlessBackend::AnswerKind::folder, chosen, 0, 1});
  Calls calls;
  WCHAR name[MAX_PATH] = {};
  BROWSEINFOW bi{};
  bi.lpszTitle = u"Vyberte požadovanou složku";
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  bi.lpfn = picker;
  bi.lParam = reinterpret_cast<LPARAM>(&calls);
  bi.pszDisplayName = name;
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
  ASSERT_NE(pidl, nullptr);
  // The order matters as well as the content: initialisation first, then one selection change.
  EXPECT_EQ(calls.messages, (std::vector<UINT>{BFFM_INITIALIZED, BFFM_SELCHANGED}));
  EXPECT_EQ(calls.selected, chosen);
  EXPECT_EQ(platform::commdlg::last_browse().preselected, u"/start/here");
  EXPECT_EQ(platform::commdlg::last_browse().status, chosen);
  // The backend was asked with the callback's preselection.
  ASSERT_FALSE(headless().events().empty());
  EXPECT_NE(headless().events().back().find("folder"), std::string::npos);
  WCHAR path[MAX_PATH];
  EXPECT_TRUE(SHGetPathFromIDListW(pidl, path));
  EXPECT_EQ(std::u16string(path), chosen);
  // The display name is only the last part of the path: "/tmp/photos" would give "photos".
  EXPECT_EQ(std::u16string(name), chosen.substr(chosen.rfind(u'/') + 1));
  // The browse window was real, and is gone.
  EXPECT_FALSE(IsWindow(calls.browse));
  // The returned list belongs to the caller and is given back through the shell's allocator, which
  // is itself released afterwards.
  IMalloc* m = nullptr;
  ASSERT_EQ(SHGetMalloc(&m), S_OK);
  m->Free(pidl);
  m->Release();
}

TEST_F(FolderTest, CancelRunsOnlyTheInitialisation) {
  headless().queue_answer({platform::HeadlessBackend::AnswerKind::cancel, u"", 0, 1});
  Calls calls;
  BROWSEINFOW bi{};
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  bi.lpfn = picker;
  bi.lParam = reinterpret_cast<LPARAM>(&calls);
  EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
  // No BFFM_SELCHANGED follows a cancel, so a program never sees a folder that was not chosen.
  EXPECT_EQ(calls.messages, std::vector<UINT>{BFFM_INITIALIZED});
  EXPECT_EQ(SHBrowseForFolderW(nullptr), nullptr);
}

// Only folders can be chosen with BIF_RETURNONLYFSDIRS.
TEST_F(FolderTest, AnswerThatIsNoFolderIsACancel) {
  // The queued answer is a folder choice, not a cancel. The null result comes from the path not
  // existing.
  headless().queue_answer({platform::HeadlessBackend::AnswerKind::folder, u"/no/such/folder", 0, 1});
  BROWSEINFOW bi{};
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  EXPECT_EQ(SHBrowseForFolderW(&bi), nullptr);
}
