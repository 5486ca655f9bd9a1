// Headless processes that name the same folder in PLATFORM_HEADLESS_DESKTOP
// share one desktop as far as finding each other's top-level windows goes
// (FindWindowW across processes). Each shown surface is a file
// "PID-HWND" there holding its class and title; a process that died leaves
// files that are ignored and cleared away.
#pragma once

#include <cstdint>
#include <string>

#include <platform/types.h>

namespace platform {

class SharedDesktop {
 public:
  // Off (nothing shared) without the variable.
  SharedDesktop();
  ~SharedDesktop();
  SharedDesktop(const SharedDesktop&) = delete;
  SharedDesktop& operator=(const SharedDesktop&) = delete;

  void publish(HWND h, const std::u16string& class_name, const std::u16string& title);
  void withdraw(HWND h);
  // The id of another process's window whose class (without regard to case)
  // and title match, null matching any; 0 when none.
  uintptr_t find(const char16_t* class_name, const char16_t* title) const;

 private:
  std::string file_of(HWND h) const;
  std::string folder_;
};

}  // namespace platform
