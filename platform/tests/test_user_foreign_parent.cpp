// Windows of another program as parents: a screen saver's preview is a child
// of the settings panel's window, which the backend names by its own id.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <platform/user.h>

#include "backend/backend.h"
#include "window_class.h"

namespace {

constexpr uintptr_t kPanel = 0x5A00001;  // the other program's window

// A display that knows one window of another program.
class PanelDisplay : public platform::Backend {
 public:
  const char* name() const override { return "panel"; }
  bool foreign_window(uintptr_t id, RECT* client) override {
    if (id != kPanel) return false;
    if (client) *client = {0, 0, 152, 112};
    return true;
  }
  bool surface_create(HWND h, const platform::SurfaceInfo& info) override {
    surfaces[h] = info;
    return true;
  }
  void surface_destroy(HWND h) override { surfaces.erase(h); }
  std::map<HWND, platform::SurfaceInfo> surfaces;
};

LRESULT CALLBACK plain(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(h, msg, wp, lp);
}

class ForeignParent : public ::testing::Test {
 protected:
  void SetUp() override {
    auto display = std::make_unique<PanelDisplay>();
    display_ = display.get();
    previous_ = platform::set_backend(std::move(display));
    test_support::register_window_class(u"PreviewChild", plain);
  }
  void TearDown() override { platform::set_backend(std::move(previous_)); }
  HWND panel() const { return reinterpret_cast<HWND>(kPanel); }

  PanelDisplay* display_ = nullptr;

 private:
  std::unique_ptr<platform::Backend> previous_;
};

TEST_F(ForeignParent, IsAWindowWithTheClientAreaTheBackendReports) {
  EXPECT_TRUE(IsWindow(panel()));
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(kPanel + 4)));
  RECT r{};
  ASSERT_TRUE(GetClientRect(panel(), &r));
  EXPECT_EQ(r.right, 152);
  EXPECT_EQ(r.bottom, 112);
  SetLastError(0);
  EXPECT_FALSE(GetClientRect(reinterpret_cast<HWND>(kPanel + 4), &r));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(ForeignParent, AChildOfItHasASurfaceShownInsideIt) {
  HWND child = CreateWindowExW(WS_EX_TOPMOST, u"PreviewChild", u"Nahled", WS_CHILD, 0, 0, 152, 112, panel(),
                               nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(display_->surfaces.count(child), 1u);
  const platform::SurfaceInfo& info = display_->surfaces[child];
  EXPECT_EQ(info.foreign_parent, kPanel);
  EXPECT_EQ(info.client.right - info.client.left, 152);
  EXPECT_EQ(info.client.bottom - info.client.top, 112);
  RECT r{};
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 152);
  EXPECT_EQ(r.bottom, 112);

  // Only a child: an owned pop-up of a window that is not ours, and a child
  // of a window that exists nowhere, fail as before.
  SetLastError(0);
  EXPECT_EQ(CreateWindowExW(0, u"PreviewChild", u"", WS_POPUP, 0, 0, 10, 10, reinterpret_cast<HWND>(kPanel + 4),
                            nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(CreateWindowExW(0, u"PreviewChild", u"", WS_CHILD, 0, 0, 10, 10, reinterpret_cast<HWND>(kPanel + 4),
                            nullptr, nullptr, nullptr),
            nullptr);

  // The other program's window goes away: the backend closes the child.
  platform::input::close(child);
  MSG m;
  bool quit = false;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) quit = true;
    DispatchMessageW(&m);
  }
  EXPECT_FALSE(IsWindow(child));
  EXPECT_TRUE(quit);
  EXPECT_EQ(display_->surfaces.count(child), 0u);
}

}  // namespace
