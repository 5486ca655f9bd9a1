/*
 * Checks the open and save file dialogs through a recording backend: the test sets `file_answer`,
 * calls the API with a Dialog, then reads the recorded request, the path buffer and
 * CommDlgExtendedError. The fixture gives each test a temporary folder with one real file, because
 * some answers are accepted only if the file exists. The last test needs no files and installs its
 * own backend for each filter list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <platform/commdlg.h>
#include <platform/utf.h>

#include "commdlg_fixture.h"

namespace {

// Label and pattern alternate, each ended by a zero. The literal's own terminator follows the last
// written one, and that double zero ends the list.
constexpr WCHAR kFilter[] =
    u"Grafické soubory\0*.bmp;*.jpg;*.tiff;*.png;*.gif;*.jpeg\0Všechny soubory\0*.*\0";

struct Dialog {
  // A recognisable proposal: tests compare against it to show that a failed or cancelled call left
  // the buffer alone.
  WCHAR path[MAX_PATH] = u"/old/proposed.jpg";
  OPENFILENAMEW ofn{};
  Dialog(DWORD flags = 0, DWORD size = 88) {
    ofn.lStructSize = size;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    // Points into this same object, so a Dialog must stay where it was built and not be copied.
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = flags;
  }
};

class FileDialogTest : public CommDlgTest {
 protected:
  void SetUp() override {
    CommDlgTest::SetUp();
    // The running test's name is part of the folder name, so two tests of one run do not share a
    // folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("commdlg_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    existing_ = (dir_ / "photo.jpg").string();
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // test body starts.
    std::ofstream(existing_) << "x";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    CommDlgTest::TearDown();
  }
  std::filesystem::path dir_;
  std::string existing_;
};

}  // namespace

TEST_F(FileDialogTest, CancelLeavesTheBufferAndReportsNoError) {
  for (bool save : {false, true}) {
    Dialog d(OFN_FILEMUSTEXIST);
    // An answer without a value means the user cancelled. Error code 0 is what tells this apart
    // from a failure, as both return FALSE.
    backend->file_answer.reset();
    EXPECT_FALSE(save ? GetSaveFileNameW(&d.ofn) : GetOpenFileNameW(&d.ofn));
    EXPECT_EQ(std::u16string(d.path), u"/old/proposed.jpg");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
  }
}

TEST_F(FileDialogTest, PassesFiltersIndexProposalAndFlags) {
  Dialog d(OFN_FILEMUSTEXIST);
  // The index counts from 1, so 2 names the second pair, and it reaches the backend unchanged.
  d.ofn.nFilterIndex = 2;
  backend->file_answer.reset();
  GetOpenFileNameW(&d.ofn);
  ASSERT_EQ(backend->file_requests.size(), 1u);
  const auto& r = backend->file_requests[0];
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].first, u"Grafické soubory");
  EXPECT_EQ(r.filters[0].second, u"*.bmp;*.jpg;*.tiff;*.png;*.gif;*.jpeg");
  EXPECT_EQ(r.filters[1].first, u"Všechny soubory");
  EXPECT_EQ(r.filters[1].second, u"*.*");
  EXPECT_EQ(r.filter_index, 2);
  EXPECT_EQ(r.initial, u"/old/proposed.jpg");
  EXPECT_EQ(r.flags, static_cast<DWORD>(OFN_FILEMUSTEXIST));
  EXPECT_TRUE(r.default_ext.empty());
}

TEST_F(FileDialogTest, WritesTheChosenFullPathWithOffsets) {
  Dialog d(OFN_FILEMUSTEXIST);
  backend->file_answer = platform::to_utf16(existing_);
  ASSERT_TRUE(GetOpenFileNameW(&d.ofn));
  std::u16string got(d.path);
  EXPECT_EQ(got, platform::to_utf16(existing_));
  // Both offsets count characters from the start of the path. For "/tmp/photo.jpg" the name would
  // start at 5 and the extension, after the dot, at 11.
  EXPECT_EQ(got.substr(d.ofn.nFileOffset), u"photo.jpg");
  EXPECT_EQ(got.substr(d.ofn.nFileExtension), u"jpg");
}

TEST_F(FileDialogTest, RelativeAnswerBecomesAFullPath) {
  Dialog d;
  backend->file_answer = u"out/name";  // saving needs no existing file
  ASSERT_TRUE(GetSaveFileNameW(&d.ofn));
  std::filesystem::path got(platform::to_utf8(d.path));
  EXPECT_TRUE(got.is_absolute());
  EXPECT_EQ(got.filename(), "name");
  // No extension: the offset points at the terminating zero.
  EXPECT_EQ(d.path[d.ofn.nFileExtension], 0);
}

TEST_F(FileDialogTest, MissingFileIsRefusedOnlyWhenItMustExist) {
  std::string missing = (dir_ / "missing.png").string();
  backend->file_answer = platform::to_utf16(missing);
  Dialog must(OFN_FILEMUSTEXIST);
  EXPECT_FALSE(GetOpenFileNameW(&must.ofn));
  EXPECT_EQ(std::u16string(must.path), u"/old/proposed.jpg");
  EXPECT_EQ(CommDlgExtendedError(), 0u);  // as a cancel

  // The same missing path passes here because the flags are 0 and the call is the saving one.
  Dialog save;
  EXPECT_TRUE(GetSaveFileNameW(&save.ofn));
  EXPECT_EQ(std::u16string(save.path), platform::to_utf16(missing));
}

TEST_F(FileDialogTest, TooSmallBufferFailsAndStaysUntouched) {
  Dialog d;
  backend->file_answer = platform::to_utf16(existing_);
  // The count comes from the UTF-8 string, so it equals the UTF-16 length only while the temporary
  // path is plain ASCII.
  d.ofn.nMaxFile = static_cast<DWORD>(existing_.size());  // one short for the terminator
  EXPECT_FALSE(GetOpenFileNameW(&d.ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  EXPECT_EQ(std::u16string(d.path), u"/old/proposed.jpg");
  // One more character makes room for the terminator, and the same structure now succeeds: the
  // failed call left it usable.
  d.ofn.nMaxFile = static_cast<DWORD>(existing_.size() + 1);
  EXPECT_TRUE(GetOpenFileNameW(&d.ofn));
}

TEST_F(FileDialogTest, BadArgumentsFailBeforeShowingAnything) {
  backend->file_answer = platform::to_utf16(existing_);
  EXPECT_FALSE(GetOpenFileNameW(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
  // Size 12 is refused with its own code, CDERR_STRUCTSIZE, while a null structure or a zero
  // buffer size gives CDERR_INITIALIZATION.
  Dialog wrong_size(0, 12);
  EXPECT_FALSE(GetOpenFileNameW(&wrong_size.ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  Dialog no_buffer;
  no_buffer.ofn.lpstrFile = nullptr;
  EXPECT_FALSE(GetSaveFileNameW(&no_buffer.ofn));
  Dialog zero;
  zero.ofn.nMaxFile = 0;
  EXPECT_FALSE(GetSaveFileNameW(&zero.ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
  // Must come before the accepted call below, which does reach the backend.
  EXPECT_TRUE(backend->file_requests.empty());
  // The full structure of this build is accepted too.
  Dialog native(0, sizeof(OPENFILENAMEW));
  EXPECT_TRUE(GetSaveFileNameW(&native.ofn));
}

TEST_F(FileDialogTest, UnterminatedProposalIsReadOnlyToTheBufferSize) {
  Dialog d;
  // Overwrites only "/old", so the memory goes on as "aaaa/proposed.jpg". Reading past nMaxFile
  // would show up as a longer proposal than "aaaa".
  for (int i = 0; i < 4; ++i) d.path[i] = u'a';
  d.ofn.nMaxFile = 4;  // no terminator inside the buffer
  backend->file_answer.reset();
  GetSaveFileNameW(&d.ofn);
  ASSERT_EQ(backend->file_requests.size(), 1u);
  EXPECT_EQ(backend->file_requests[0].initial, u"aaaa");
}

TEST(CommDlgFilter, OddListsEndAtTheLastCompletePair) {
  // Parsed through a dialog so the public contract is what is checked.
  struct Case {
    const WCHAR* list;
    // Complete label and pattern pairs expected. "Dangling" has no pattern after it, so that list
    // still counts 1.
    size_t pairs;
  } cases[] = {
      {nullptr, 0},
      {u"\0", 0},
      {u"Images\0*.png\0", 1},
      {u"Images\0*.png\0Dangling\0", 1},
  };
  for (auto& c : cases) {
    auto b = std::make_unique<RecordingDialogBackend>();
    // Ownership moves to the platform on the next line. This plain pointer stays good while the
    // backend is installed, so it must not be used once the previous one is put back.
    RecordingDialogBackend* rec = b.get();
    auto previous = platform::set_backend(std::move(b));
    WCHAR path[MAX_PATH] = u"";
    OPENFILENAMEW o{};
    o.lStructSize = 88;
    o.lpstrFilter = c.list;
    o.lpstrFile = path;
    o.nMaxFile = MAX_PATH;
    o.nFilterIndex = 5;  // out of range: the first filter
    GetOpenFileNameW(&o);
    ASSERT_EQ(rec->file_requests.size(), 1u);
    EXPECT_EQ(rec->file_requests[0].filters.size(), c.pairs);
    // Index 5 becomes 1 in every case, even for the lists with no filter at all.
    EXPECT_EQ(rec->file_requests[0].filter_index, 1);
    platform::set_backend(std::move(previous));
  }
}
