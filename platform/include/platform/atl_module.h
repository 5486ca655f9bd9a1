// The template library's module: the executable-module driver with its hooks
// and lock count, and the module instance.
#pragma once

#include "atl_helpers.h"
#include "types.h"
#include "user.h"

// The process's command line, program path included (defined with main()).
LPWSTR GetCommandLineW();

// What every module has: the lock count.
class CAtlModule {
 public:
  CAtlModule();
  virtual ~CAtlModule();
  CAtlModule(const CAtlModule&) = delete;
  CAtlModule& operator=(const CAtlModule&) = delete;

  virtual LONG Lock() { return ++m_nLockCnt; }
  virtual LONG Unlock() { return --m_nLockCnt; }
  virtual LONG GetLockCount() { return m_nLockCnt; }

  LONG m_nLockCnt = 0;
  // Set when the module could not set itself up; WinMain then gives -1.
  bool m_bInitFailed = false;
};

// The module object of the process (the last one constructed).
extern CAtlModule* _pAtlModule;

// The instances the module's resources come from.
class CAtlBaseModule {
 public:
  constexpr CAtlBaseModule() = default;
  HINSTANCE GetModuleInstance() const { return platform::module_instance(); }
  HINSTANCE GetResourceInstance() const { return m_hInstResource ? m_hInstResource : GetModuleInstance(); }
  HINSTANCE SetResourceInstance(HINSTANCE instance) {
    HINSTANCE old = m_hInstResource;
    m_hInstResource = instance;
    return old;
  }

 private:
  HINSTANCE m_hInstResource = nullptr;
};
extern CAtlBaseModule _AtlBaseModule;

// The driver of an executable: T is the program's module class, which
// overrides PreMessageLoop and PostMessageLoop (and may override the rest).
template <class T>
class CAtlExeModuleT : public CAtlModule {
 public:
  // The process's exit code: -1 when the module failed to set up, 0 for a
  // registration switch, else the hooks' HRESULT (see Run).
  int WinMain(int show) {
    if (m_bInitFailed) return -1;
    T* self = static_cast<T*>(this);
    HRESULT hr = S_OK;
    if (self->ParseCommandLine(::GetCommandLineW(), &hr)) hr = self->Run(show);
    return hr;
  }

  // False (with *result S_OK) when the command line holds a registration
  // switch: there is nothing to register, the program just ends.
  bool ParseCommandLine(LPCWSTR command_line, HRESULT* result) {
    *result = S_OK;
    return !platform::has_registration_switch(command_line);
  }

  // PreMessageLoop; a failure is the result at once. S_OK runs the message
  // loop, S_FALSE skips it; then PostMessageLoop gives the result.
  HRESULT Run(int show) {
    T* self = static_cast<T*>(this);
    HRESULT hr = self->PreMessageLoop(show);
    if (FAILED(hr)) return hr;
    if (hr == S_OK) self->RunMessageLoop();
    return self->PostMessageLoop();
  }

  HRESULT PreMessageLoop(int /*show*/) { return S_OK; }
  HRESULT PostMessageLoop() { return S_OK; }

  // Until WM_QUIT (or an error): no accelerators, no dialog messages.
  void RunMessageLoop() {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
};
