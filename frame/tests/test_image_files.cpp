// The shared file dialogs, the save procedure and the folder picker, against a
// backend that records what was asked and answers what the test set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/resources.h>
#include <platform/strings.h>
#include <platform/utf.h>

#include "backend/backend.h"
#include "commdlg/folder_browser.h"
#include "frame/image_files.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the desktop: each dialog call is stored and answered at once from the fields
// below. An answer stays in force until the test changes it, and an empty optional, the initial
// state, means the user cancelled.
class RecordingBackend : public platform::Backend {
 public:
  const char* name() const override { return "recording"; }
  std::optional<std::u16string> open_file_dialog(const platform::FileDialogRequest& r) override {
    file_requests.push_back(r);
    return file_answer;
  }
  std::optional<std::u16string> save_file_dialog(const platform::FileDialogRequest& r) override {
    // Open and save requests go into the same list, so a test looks at back() for the latest one.
    file_requests.push_back(r);
    return file_answer;
  }
  std::optional<std::u16string> folder_dialog(const platform::FolderDialogRequest& r) override {
    folder_requests.push_back(r);
    return folder_answer;
  }
  struct Box {
    std::u16string text, caption;
    UINT style;
  };
  int message_box(HWND, const std::u16string& text, const std::u16string& caption, UINT style) override {
    boxes.push_back({text, caption, style});
    // Returns at once, so an error message cannot block the test run.
    return IDOK;
  }

  std::optional<std::u16string> file_answer, folder_answer;
  std::vector<platform::FileDialogRequest> file_requests;
  std::vector<platform::FolderDialogRequest> folder_requests;
  std::vector<Box> boxes;
};

// Installs the recording backend, starts GDI+ for the encoders and makes a fresh folder for each
// test.
class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<RecordingBackend>();
    // Ownership moves to the platform in the next step, so the plain pointer is kept for reading
    // the records. It is valid until TearDown puts the previous backend back.
    backend_ = b.get();
    previous_ = platform::set_backend(std::move(b));
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    std::string pattern = (fs::temp_directory_path() / "frame_files_XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so `pattern` holds the real folder name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    temp_ = platform::to_utf16(fs::temp_directory_path().string());
  }
  void TearDown() override {
    // Undoes SetUp in reverse: GDI+ ends while the backend it was started under is still
    // installed.
    Gdiplus::GdiplusShutdown(token_);
    platform::set_backend(std::move(previous_));
    // With an error code remove_all does not throw when the folder cannot be removed.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::u16string in_dir(const std::string& name) const { return platform::to_utf16((dir_ / name).string()); }
  // The first `n` bytes of the file, or an empty string when it is missing or shorter, so a
  // truncated file cannot pass for a matching signature.
  std::string bytes_of(const std::u16string& path, size_t n) {
    std::ifstream f(platform::to_utf8(path), std::ios::binary);
    std::string s(n, '\0');
    f.read(s.data(), static_cast<std::streamsize>(n));
    return f ? s : std::string();
  }

  RecordingBackend* backend_ = nullptr;
  std::unique_ptr<platform::Backend> previous_;
  ULONG_PTR token_ = 0;
  fs::path dir_;
  std::u16string temp_;  // the system's temporary folder, a folder that exists
};

TEST_F(ImageFiles, FilterIsTwoPairsEndingInTwoZeros) {
  std::vector<std::u16string> parts;
  // Each step skips one string and its terminator; the loop ends at an empty string, which is the
  // second of the two closing zeros.
  for (const WCHAR* p = frame::kImageFilter; *p; p += std::char_traits<char16_t>::length(p) + 1) parts.push_back(p);
  EXPECT_EQ(parts, (std::vector<std::u16string>{u"Grafické soubory", u"*.bmp;*.jpg;*.tiff;*.png;*.gif;*.jpeg",
                                                u"Všechny soubory", u"*.*"}));
}

TEST_F(ImageFiles, OpenDialogProposesTheBufferAndFillsItOnlyWithAChosenExistingFile) {
  const std::u16string photo = in_dir("photo.jpg");
  // The file has to be on disk, because the dialog function turns down an answer that names a
  // missing file.
  std::ofstream(platform::to_utf8(photo)) << "x";
  WCHAR path[MAX_PATH] = {};

  backend_->file_answer = photo;
  EXPECT_TRUE(frame::open_image_dialog(nullptr, path));
  EXPECT_EQ(std::u16string(path), photo);
  ASSERT_EQ(backend_->file_requests.size(), 1u);
  const platform::FileDialogRequest& r = backend_->file_requests[0];
  // The empty buffer is proposed as it is. The filter index counts from 1, so 1 selects the image
  // filter, the first pair.
  EXPECT_EQ(r.initial, u"");
  EXPECT_EQ(r.filter_index, 1);
  EXPECT_EQ(r.flags, static_cast<DWORD>(OFN_FILEMUSTEXIST));
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].first, u"Grafické soubory");
  EXPECT_TRUE(r.title.empty());
  EXPECT_TRUE(r.initial_dir.empty());
  EXPECT_TRUE(r.default_ext.empty());

  // Cancelled, or a file that does not exist: false and the buffer as it was;
  // the next dialog still proposes the last choice.
  for (std::optional<std::u16string> answer : {std::optional<std::u16string>(), std::optional(in_dir("gone.jpg"))}) {
    backend_->file_answer = answer;
    EXPECT_FALSE(frame::open_image_dialog(nullptr, path));
    EXPECT_EQ(std::u16string(path), photo);
    EXPECT_EQ(backend_->file_requests.back().initial, photo);
  }
}

// Each row drives a whole save: the backend names the target, the extension picks the encoder, and
// the result is read from the disk and from the recorded message boxes. The path buffer must hold
// the chosen name in every row, also where the save fails.
TEST_F(ImageFiles, SaveAsWritesWithTheExtensionsEncoderOrSaysWhyNot) {
  Gdiplus::Bitmap image(8, 6, PixelFormat24bppRGB);
  ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
  const std::u16string kNoBox;
  // The two failures differ: for ".xyz" no encoder is found, while "missing/pic.png" finds the PNG
  // encoder but its folder does not exist, so the writing fails. "pic.JPG" shows that the
  // extension's case does not matter.
  struct Case {
    std::string name;
    std::string signature;  // the written file's first bytes; empty: no file
    const WCHAR* message;   // null: no message box
  } cases[] = {
      {"plain", "BM", nullptr},  // no dot: the first encoder, under exactly that name
      {"pic.png", "\x89PNG", nullptr},
      {"pic.JPG", "\xFF\xD8", nullptr},
      {"pic.xyz", "", frame::kCodecNotFound},
      {"missing/pic.png", "", frame::kSaveFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each row, so a box counted below belongs to this save.
    backend_->boxes.clear();
    const std::u16string target = in_dir(c.name);
    backend_->file_answer = target;
    // Reset for each row, since the save before it has overwritten the buffer with its own target.
    WCHAR path[MAX_PATH] = u"proposed.bmp";
    frame::save_image_as(nullptr, path, &image, u"Titulek");
    EXPECT_EQ(backend_->file_requests.back().initial, u"proposed.bmp");
    EXPECT_EQ(backend_->file_requests.back().flags, 0u);  // no overwrite prompt, no default extension
    EXPECT_EQ(std::u16string(path), target);              // the next dialog proposes it
    if (c.signature.empty()) {
      EXPECT_FALSE(fs::exists(platform::to_utf8(target)));
    } else {
      // The leading bytes tell the format actually written: "BM" for BMP, FF D8 for JPEG. A right
      // name with the wrong encoder would fail here.
      EXPECT_EQ(bytes_of(target, c.signature.size()), c.signature);
    }
    if (c.message) {
      ASSERT_EQ(backend_->boxes.size(), 1u);
      EXPECT_EQ(backend_->boxes[0].text, c.message);
      EXPECT_EQ(backend_->boxes[0].caption, u"Titulek");
      EXPECT_EQ(backend_->boxes[0].style, static_cast<UINT>(MB_ICONERROR | MB_SETFOREGROUND));
    } else {
      EXPECT_TRUE(backend_->boxes.empty());
    }
  }
  // The loop compares against the constants themselves, so their wording is pinned separately.
  EXPECT_EQ(std::u16string(frame::kCodecNotFound), u"Nepodařilo se nalézt kodek");
  EXPECT_EQ(std::u16string(frame::kSaveFailed), u"Při ukládání došlo k chybě");

  // A cancel is not a failure.
  backend_->boxes.clear();
  // An empty answer is a cancel: the buffer keeps its name and no box appears, although nothing
  // was saved.
  backend_->file_answer.reset();
  WCHAR path[MAX_PATH] = u"kept.png";
  frame::save_image_as(nullptr, path, &image, u"Titulek");
  EXPECT_EQ(std::u16string(path), u"kept.png");
  EXPECT_TRUE(backend_->boxes.empty());
}

TEST_F(ImageFiles, FolderPickerPreselectsTheStartAndShowsTheChoiceAsStatus) {
  const std::u16string chosen = platform::to_utf16(dir_.string());
  WCHAR start[MAX_PATH];
  // Copies at most MAX_PATH - 1 characters and always terminates, as the picker takes a buffer and
  // not a string object.
  lstrcpynW(start, temp_.c_str(), MAX_PATH);
  backend_->folder_answer = chosen;
  // The result is an item list, not a path. SHGetPathFromIDListW turns it into one, and the caller
  // must free the item with CoTaskMemFree.
  PIDLIST_ABSOLUTE item = frame::browse_for_folder(nullptr, start, frame::kBrowseStyleStatusText);
  ASSERT_NE(item, nullptr);
  WCHAR got[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListW(item, got));
  EXPECT_EQ(std::u16string(got), chosen);
  CoTaskMemFree(item);
  ASSERT_EQ(backend_->folder_requests.size(), 1u);
  EXPECT_EQ(backend_->folder_requests[0].title, u"Vyberte požadovanou složku");
  // last_browse() holds what the picker's callback did to the dialog: the folder it selected at
  // the start and the status text it set for the choice.
  EXPECT_EQ(platform::commdlg::last_browse().preselected, temp_);
  EXPECT_EQ(platform::commdlg::last_browse().status, chosen);

  // Cancelled: no item, the start folder untouched.
  backend_->folder_answer.reset();
  // The other style is used here, and the null result leaves nothing to free.
  EXPECT_EQ(frame::browse_for_folder(nullptr, start, frame::kBrowseStyleNewDialog), nullptr);
  EXPECT_EQ(std::u16string(start), temp_);
}

// A dialog with the folder edit box 201, as the programs that pick folders have.
const platform::ResourceTable kFolderDialog{
    .dialogs = {{300, u"Složka", WS_POPUP | WS_CAPTION, 0, u"MS Shell Dlg", 8, 0, 0, 200, 40,
                 {{u"EDIT", 201, u"", 5, 5, 150, 12, WS_VISIBLE | WS_BORDER, 0}}}},
};

// True for WM_INITDIALOG lets the dialog set its default focus; every other message is left to the
// default handling.
INT_PTR CALLBACK plain_dialog(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST_F(ImageFiles, FolderEditBoxStartsOnTheCurrentDirectoryWhenEmptyAndIsWrittenBackOnCancel) {
  // Must come before the dialog is created, since template 300 is looked up in this table. The
  // table is a constant with static lifetime, so the pointer stays valid while it is set.
  platform::set_resource_table(&kFolderDialog);
  HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(300), nullptr, plain_dialog, 0);
  ASSERT_NE(dialog, nullptr);
  WCHAR cwd[MAX_PATH];
  // Read from the system and not assumed, as the test may be started in any folder.
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, cwd), 0u);
  WCHAR text[MAX_PATH];

  // A cancel with an empty box. The current directory becomes the start and is still there
  // afterwards, so even a cancelled pick changes an empty box.
  backend_->folder_answer.reset();
  frame::pick_folder_for_edit(dialog);
  GetDlgItemTextW(dialog, 201, text, MAX_PATH);
  EXPECT_EQ(std::u16string(text), cwd);
  EXPECT_EQ(platform::commdlg::last_browse().preselected, cwd);

  // A folder in the box is the start; the choice replaces it.
  const std::u16string chosen = platform::to_utf16(dir_.string());
  // Differs from the current directory used above, so the check on `preselected` shows that the
  // box's text was read anew.
  SetDlgItemTextW(dialog, 201, temp_.c_str());
  backend_->folder_answer = chosen;
  frame::pick_folder_for_edit(dialog);
  EXPECT_EQ(platform::commdlg::last_browse().preselected, temp_);
  GetDlgItemTextW(dialog, 201, text, MAX_PATH);
  // Only an accepted choice replaces the start folder in the box.
  EXPECT_EQ(std::u16string(text), chosen);

  // The dialog goes before its table is taken away. Without the reset the table would stay in
  // force for later tests in the same process.
  DestroyWindow(dialog);
  platform::set_resource_table(nullptr);
}

}  // namespace
