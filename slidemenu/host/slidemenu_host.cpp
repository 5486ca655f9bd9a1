// Runs the context-menu handler on the files of its command line, as a
// shell would: it loads the library next to itself through its exports,
// hands it the files as the selection, lets it add its menu item and
// chooses that item. Desktops start it from their file managers.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <platform/files.h>
#include <platform/shell.h>
#include <platform/shell_ext.h>
#include <platform/user.h>
#include <platform/utf.h>

#include "frame/command_line.h"
#include "host/selection.h"
#include "identifiers.h"
#include "program_info.h"

namespace {

// The shell hands over full paths.
std::u16string full_path(const char* argument) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(argument, ec);
  return platform::to_utf16(ec ? std::string(argument) : p.lexically_normal().string());
}

int fail(const char* what, HRESULT hr) {
  std::fprintf(stderr, "slidemenu_host: %s (0x%08lX)\n", what, static_cast<unsigned long>(hr));
  return 1;
}

// The handler's steps for one selection; the result of its command.
HRESULT run_handler(IClassFactory* factory, const std::vector<std::u16string>& files) {
  IShellExtInit* init = nullptr;
  HRESULT hr = factory->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init));
  if (FAILED(hr)) return hr;
  Selection selection(files);
  IContextMenu* handler = nullptr;
  hr = init->Initialize(nullptr, &selection, nullptr);
  if (SUCCEEDED(hr)) hr = init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&handler));
  if (SUCCEEDED(hr)) {
    const UINT first_id = 1, last_id = 0x7FFF;
    HMENU menu = CreatePopupMenu();
    hr = handler->QueryContextMenu(menu, 0, first_id, last_id, CMF_NORMAL);
    // The handler's item is its command offset 0, chosen by number.
    if (SUCCEEDED(hr) && (hr & 0xFFFF) == 0) hr = E_FAIL;
    if (SUCCEEDED(hr)) {
      CMINVOKECOMMANDINFO info = {sizeof info, 0, nullptr, nullptr, nullptr, nullptr, SW_SHOWNORMAL, 0, nullptr};
      hr = handler->InvokeCommand(&info);
    }
    DestroyMenu(menu);
    handler->Release();
  }
  init->Release();
  return hr;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::u16string> words;
  for (int i = 0; i < argc; ++i) words.push_back(platform::to_utf16(argv[i]));
  if (std::optional<std::string> text = frame::information_text(words, kProgramInfo)) {
    std::fputs(text->c_str(), stdout);
    return 0;
  }
  std::vector<std::u16string> files;
  for (int i = 1; i < argc; ++i) files.push_back(full_path(argv[i]));

  WCHAR folder[MAX_PATH] = {};
  if (!GetModuleFileNameW(nullptr, folder, MAX_PATH) || !PathRemoveFileSpecW(folder))
    return fail("cannot find its own folder", E_FAIL);
  std::string library = platform::to_utf8(folder) + "/slidemenu.so";
  void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "slidemenu_host: %s\n", dlerror());
    return 1;
  }
  using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
  auto get_class_object = reinterpret_cast<GetClassObjectFn>(dlsym(module, "DllGetClassObject"));
  if (!get_class_object) return fail("the library has no DllGetClassObject", E_FAIL);
  IClassFactory* factory = nullptr;
  HRESULT hr = get_class_object(CLSID_Slidemenu, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return fail("the library does not serve the handler", hr);
  hr = run_handler(factory, files);
  factory->Release();
  if (FAILED(hr)) return fail("the slideshow did not start", hr);
  return 0;
}
