// The handler loaded as a shell would load it: through its exports, with a
// data object of the selection, and a stand-in slideshow next to the library.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include <platform/process.h>
#include <platform/shell_ext.h>
#include <platform/utf.h>

#include "command_line.h"

namespace fs = std::filesystem;

// {6F1C2A4E-93B5-4D27-8E0A-3C5B7D19F2A6}
constexpr CLSID kClsid = {0x6F1C2A4E, 0x93B5, 0x4D27, {0x8E, 0x0A, 0x3C, 0x5B, 0x7D, 0x19, 0xF2, 0xA6}};

namespace {

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
using CanUnloadFn = HRESULT (*)();

// A selection as the shell hands it over: CF_HDROP only.
class DropDataObject final : public IDataObject {
 public:
  explicit DropDataObject(std::vector<std::u16string> paths) : paths_(std::move(paths)) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDataObject) {
      *out = static_cast<IDataObject*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetData)(FORMATETC* f, STGMEDIUM* m) override {
    ++requests;
    if (f->cfFormat != CF_HDROP || f->tymed != TYMED_HGLOBAL || f->dwAspect != DVASPECT_CONTENT) return DV_E_FORMATETC;
    m->tymed = TYMED_HGLOBAL;
    m->hGlobal = reinterpret_cast<HGLOBAL>(platform::create_drop_handle(paths_));
    m->pUnkForRelease = nullptr;
    return S_OK;
  }
  int requests = 0;

 private:
  std::vector<std::u16string> paths_;
};

class SlidemenuHost : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("slidemenu_host_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    fs::copy_file(SLIDEMENU_LIBRARY, dir_ / "slidemenu.so", fs::copy_options::overwrite_existing);
    fs::copy_file(SLIDEMENU_STAND_IN, dir_ / "slideshow", fs::copy_options::overwrite_existing);
    args_file_ = dir_ / "args.txt";
    setenv("SLIDEMENU_ARGS_FILE", args_file_.c_str(), 1);
    lib_ = dlopen((dir_ / "slidemenu.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib_, nullptr) << dlerror();
    get_class_object_ = reinterpret_cast<GetClassObjectFn>(dlsym(lib_, "DllGetClassObject"));
    can_unload_ = reinterpret_cast<CanUnloadFn>(dlsym(lib_, "DllCanUnloadNow"));
    ASSERT_NE(get_class_object_, nullptr);
    ASSERT_NE(can_unload_, nullptr);
    ASSERT_NE(dlsym(lib_, "DllRegisterServer"), nullptr);
    ASSERT_NE(dlsym(lib_, "DllUnregisterServer"), nullptr);
  }
  void TearDown() override {
    if (lib_) dlclose(lib_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  IShellExtInit* create() {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(get_class_object_(kClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    if (!factory) return nullptr;
    IShellExtInit* init = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init)), S_OK);
    factory->Release();
    return init;
  }
  // The stand-in's lines once it has written them (it runs on its own).
  std::vector<std::string> started_with() {
    for (int i = 0; i < 200 && !fs::exists(args_file_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(args_file_);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  fs::path dir_, args_file_;
  void* lib_ = nullptr;
  GetClassObjectFn get_class_object_ = nullptr;
  CanUnloadFn can_unload_ = nullptr;
};

}  // namespace

TEST(SlidemenuCommandLine, BlankThenEachPathQuotedAfterABlank) {
  EXPECT_EQ(slideshow_command_line({}), u" ");
  EXPECT_EQ(slideshow_command_line({u"/a.jpg", u"/b c.png"}), u"  \"/a.jpg\" \"/b c.png\"");
}

TEST_F(SlidemenuHost, MenuItemAndInvokeStartTheSlideshowWithTheSelection) {
  EXPECT_EQ(can_unload_(), S_OK);
  IShellExtInit* init = create();
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(can_unload_(), S_FALSE);

  DropDataObject data({u"/tmp/a.jpg", u"/tmp/dva obrázky/b c.png", u"/tmp/c.tif"});
  ASSERT_EQ(init->Initialize(nullptr, &data, nullptr), S_OK);
  EXPECT_EQ(data.requests, 1);

  IContextMenu* menu_handler = nullptr;
  ASSERT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu_handler)), S_OK);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, u"Otevřít");
  EXPECT_EQ(menu_handler->QueryContextMenu(menu, 0, 100, 200, CMF_NORMAL), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1));
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemID(menu, 0), 100u);
  WCHAR text[64] = {};
  GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(text), u"Promítnout obrázek(-y)");
  // The default-only pass adds nothing.
  EXPECT_EQ(menu_handler->QueryContextMenu(menu, 0, 100, 200, CMF_DEFAULTONLY), MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0));
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  DestroyMenu(menu);

  WCHAR help[8] = {};
  EXPECT_EQ(menu_handler->GetCommandString(0, GCS_HELPTEXTW, nullptr, reinterpret_cast<LPSTR>(help), 8), S_OK);
  EXPECT_EQ(platform::wcslen16(help), 7u);  // cut to the buffer
  EXPECT_NE(menu_handler->GetCommandString(1, GCS_HELPTEXTW, nullptr, reinterpret_cast<LPSTR>(help), 8), S_OK);

  CMINVOKECOMMANDINFO other = {sizeof other, 0, nullptr, reinterpret_cast<LPCSTR>(1), nullptr, nullptr, SW_SHOW, 0, nullptr};
  EXPECT_EQ(menu_handler->InvokeCommand(&other), E_INVALIDARG);
  EXPECT_FALSE(fs::exists(args_file_));

  CMINVOKECOMMANDINFO info = {sizeof info, 0, nullptr, nullptr, nullptr, nullptr, SW_SHOW, 0, nullptr};
  EXPECT_EQ(menu_handler->InvokeCommand(&info), S_OK);
  std::vector<std::string> expected = {"argc=4", "/tmp/a.jpg", "/tmp/dva obrázky/b c.png", "/tmp/c.tif"};
  EXPECT_EQ(started_with(), expected);

  menu_handler->Release();
  init->Release();
  EXPECT_EQ(can_unload_(), S_OK);
}

TEST_F(SlidemenuHost, UnknownClassAndMissingSlideshow) {
  IClassFactory* factory = nullptr;
  EXPECT_EQ(get_class_object_(IID_IUnknown, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(factory, nullptr);

  fs::remove(dir_ / "slideshow");
  IShellExtInit* init = create();
  ASSERT_NE(init, nullptr);
  DropDataObject data({u"/tmp/a.jpg"});
  ASSERT_EQ(init->Initialize(nullptr, &data, nullptr), S_OK);
  IContextMenu* menu_handler = nullptr;
  ASSERT_EQ(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu_handler)), S_OK);
  CMINVOKECOMMANDINFO info = {sizeof info, 0, nullptr, nullptr, nullptr, nullptr, SW_SHOW, 0, nullptr};
  EXPECT_EQ(menu_handler->InvokeCommand(&info), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  menu_handler->Release();
  init->Release();
}
