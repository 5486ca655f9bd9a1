/*
 * Drives the headless backend directly, without installing it for the process. Dialog calls take
 * their results from answers queued beforehand, and a message box with none queued ends with its
 * default button. An answer that does not suit the dialog is reported through the fault handler,
 * whose message names the script line stored with that answer. Screen size, work area and display
 * mode are simulated values held by each backend object.
 */
#include <gtest/gtest.h>

#include <platform/user.h>

#include "backend/headless/headless_backend.h"

using platform::HeadlessBackend;

// The button that ends a box nobody answered: its default button.
TEST(UserBackend, MessageBoxDefaultButton) {
  HeadlessBackend b;
  struct Case {
    UINT style;
    int expected;
  } cases[] = {
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
  };
  for (auto& c : cases)
    EXPECT_EQ(b.message_box(nullptr, u"t", u"c", c.style), c.expected) << std::hex << c.style;
  // Each box shown is recorded in order, together with its style.
  ASSERT_EQ(b.message_boxes().size(), std::size(cases));
  EXPECT_EQ(b.message_boxes()[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST(UserBackend, QueuedAnswersGoToTheirKind) {
  HeadlessBackend b;
  std::string fault;
  b.set_fault_handler([&](const std::string& m) { fault = m; });
  using K = HeadlessBackend::AnswerKind;
  // An answer holds its kind, a text, a number and the script line quoted in faults.
  b.queue_answer({K::message_box, u"", IDNO, 1});
  b.queue_answer({K::open_file, u"/tmp/a.jpg", 0, 2});
  b.queue_answer({K::cancel, u"", 0, 3});
  b.queue_answer({K::color, u"", 0x00FF00, 4});

  // The file dialog gets its own answer although the one for a message box was queued earlier;
  // that one waits for the message box below.
  auto first = b.open_file_dialog({});
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, u"/tmp/a.jpg");
  EXPECT_FALSE(b.save_file_dialog({}));  // the cancel answers any kind
  EXPECT_EQ(b.message_box(nullptr, u"q", u"c", MB_YESNO), IDNO);
  EXPECT_TRUE(fault.empty());
  // A colour was queued, a folder dialog opened: a script mismatch.
  EXPECT_FALSE(b.folder_dialog({}));
  EXPECT_NE(fault.find("line 4"), std::string::npos) << fault;
}

TEST(UserBackend, MessageBoxAnswerMustBeAButtonOfTheBox) {
  HeadlessBackend b;
  std::string fault;
  b.set_fault_handler([&](const std::string& m) { fault = m; });
  b.queue_answer({HeadlessBackend::AnswerKind::message_box, u"", IDYES, 7});
  // An MB_OK box has no Yes button, so the answer is reported as a fault and the box ends with
  // IDOK.
  EXPECT_EQ(b.message_box(nullptr, u"x", u"c", MB_OK), IDOK);
  EXPECT_NE(fault.find("line 7"), std::string::npos);
}

TEST(UserBackend, ScreenFromEnvironment) {
  setenv("PLATFORM_SCREEN", "800x600", 1);
  setenv("PLATFORM_WORKAREA", "0,0,800,560", 1);
  // The constructor reads the variables, so they must be set before this line and can be removed
  // right after it. The second backend, built without them, gets the defaults.
  HeadlessBackend b;
  unsetenv("PLATFORM_SCREEN");
  unsetenv("PLATFORM_WORKAREA");
  EXPECT_EQ(b.screen_size().cx, 800);
  EXPECT_EQ(b.screen_size().cy, 600);
  RECT wa = b.work_area();
  EXPECT_EQ(wa.bottom, 560);
  HeadlessBackend plain;
  EXPECT_EQ(plain.screen_size().cx, 1024);
  EXPECT_EQ(plain.work_area().bottom, 768);
}

TEST(UserBackend, DisplayModeChangeOnlyToListedModes) {
  HeadlessBackend b;
  platform::DisplayMode bad{123, 45, 32, 60};
  // A mode that is not in the backend's list is refused.
  EXPECT_EQ(b.change_display_mode(&bad, false, false), platform::DisplayChange::bad_mode);
  platform::DisplayMode m{800, 600, 16, 60};
  // The last argument asks for a test only: the mode is accepted but not applied. With false, the
  // next call changes both the screen size and the colour depth.
  EXPECT_EQ(b.change_display_mode(&m, true, true), platform::DisplayChange::ok);
  EXPECT_EQ(b.screen_size().cx, 1024);  // a test changes nothing
  EXPECT_EQ(b.change_display_mode(&m, true, false), platform::DisplayChange::ok);
  EXPECT_EQ(b.screen_size().cx, 800);
  EXPECT_EQ(b.bits_per_pixel(), 16);
}
