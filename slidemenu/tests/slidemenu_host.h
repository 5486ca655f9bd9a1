// The handler loaded as a shell would load it: through its exports, from a
// folder of its own with a stand-in slideshow next to it.
#pragma once

#include <dlfcn.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <platform/shell_ext.h>

#include "host/selection.h"

// {6F1C2A4E-93B5-4D27-8E0A-3C5B7D19F2A6}
inline constexpr CLSID kSlidemenuClsid = {0x6F1C2A4E, 0x93B5, 0x4D27, {0x8E, 0x0A, 0x3C, 0x5B, 0x7D, 0x19, 0xF2, 0xA6}};

// A selection as the shell hands it over, or a data object without it; it
// also checks that the handler asks for the format as a shell's handler does.
class DropDataObject final : public Selection {
 public:
  explicit DropDataObject(std::vector<std::u16string> paths, bool refuse = false)
      : Selection(std::move(paths)), refuse_(refuse) {}
  STDMETHOD(GetData)(FORMATETC* f, STGMEDIUM* m) override {
    ++requests;
    if (refuse_ || f->cfFormat != CF_HDROP || f->tymed != TYMED_HGLOBAL || f->dwAspect != DVASPECT_CONTENT ||
        f->lindex != -1 || f->ptd)
      return DV_E_FORMATETC;
    return Selection::GetData(f, m);
  }
  int requests = 0;

 private:
  bool refuse_;
};

class SlidemenuHost : public ::testing::Test {
 protected:
  using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
  using ExportFn = HRESULT (*)();

  void SetUp() override {
    char tmpl[] = "/tmp/slidemenu_host_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    runs_ = dir_ / "runs";
    std::filesystem::create_directories(runs_);
    std::filesystem::copy_file(SLIDEMENU_LIBRARY, library_path());
    std::filesystem::copy_file(SLIDEMENU_STAND_IN, dir_ / "slideshow");
    setenv("SLIDEMENU_RUNS_DIR", runs_.c_str(), 1);
    lib_ = dlopen(library_path().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib_, nullptr) << dlerror();
    get_class_object = reinterpret_cast<GetClassObjectFn>(dlsym(lib_, "DllGetClassObject"));
    can_unload_now = reinterpret_cast<ExportFn>(dlsym(lib_, "DllCanUnloadNow"));
    register_server = reinterpret_cast<ExportFn>(dlsym(lib_, "DllRegisterServer"));
    unregister_server = reinterpret_cast<ExportFn>(dlsym(lib_, "DllUnregisterServer"));
    ASSERT_NE(get_class_object, nullptr);
    ASSERT_NE(can_unload_now, nullptr);
    ASSERT_NE(register_server, nullptr);
    ASSERT_NE(unregister_server, nullptr);
  }
  void TearDown() override {
    if (lib_) dlclose(lib_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path library_path() const { return dir_ / "slidemenu.so"; }

  // A new object of the handler, asked for `iid`.
  template <class I>
  I* create() {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(get_class_object(kSlidemenuClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    if (!factory) return nullptr;
    I* object = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, __uuidof(I), reinterpret_cast<void**>(&object)), S_OK);
    factory->Release();
    return object;
  }

  // The argument lines of every slideshow started so far, once `expected`
  // of them have written them (they run on their own).
  std::vector<std::vector<std::string>> runs(size_t expected) {
    std::vector<std::vector<std::string>> all;
    for (int i = 0; i < 200; ++i) {
      all.clear();
      for (const auto& e : std::filesystem::directory_iterator(runs_)) {
        if (e.path().extension() != ".txt") continue;
        std::ifstream in(e.path());
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        all.push_back(lines);
      }
      if (all.size() >= expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return all;
  }

  std::filesystem::path dir_, runs_;
  void* lib_ = nullptr;
  GetClassObjectFn get_class_object = nullptr;
  ExportFn can_unload_now = nullptr;
  ExportFn register_server = nullptr;
  ExportFn unregister_server = nullptr;
};
