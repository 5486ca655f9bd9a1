/*
 * Drives a small COM server from class factory to registration: Greeter offers two interfaces and
 * is entered in the object map, and ServerModule hands out its factory, counts living objects and
 * runs its registry scripts. Greeter's construct and release hooks write to g_events, which tests
 * clear before they create the objects they follow. The registration test works in a registry
 * store of its own and installs a resource table that it must take out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/atl_com.h>
#include <platform/files.h>
#include <platform/registry.h>
#include <platform/resources.h>

#include "registry_fixture.h"

namespace atl_com_test {

struct IGreeter : IUnknown {
  static constexpr IID kIID = {0x1b7d2f10, 0x4c2a, 0x4e0b, {0x9a, 0x11, 0x20, 0x31, 0x42, 0x53, 0x64, 0x75}};
  STDMETHOD(Greet)(int* out) = 0;

 protected:
  // Protected, so nobody can delete an object through the interface; its life ends with the last
  // Release.
  ~IGreeter() = default;
};
struct ICounter : IUnknown {
  static constexpr IID kIID = {0x1b7d2f11, 0x4c2a, 0x4e0b, {0x9a, 0x11, 0x20, 0x31, 0x42, 0x53, 0x64, 0x75}};
  STDMETHOD_(int, Count)() = 0;

 protected:
  ~ICounter() = default;
};
// Greeter's COM map has no entry for this one, so a query for it must fail.
const IID kUnknownIID = {0x1b7d2f12, 0x4c2a, 0x4e0b, {0x9a, 0x11, 0x20, 0x31, 0x42, 0x53, 0x64, 0x75}};
const CLSID CLSID_Greeter = {0x1b7d2f20, 0x4c2a, 0x4e0b, {0x9a, 0x11, 0x20, 0x31, 0x42, 0x53, 0x64, 0x75}};
// Never entered in the object map, so the module has no factory for it.
const CLSID CLSID_Nothing = {0x1b7d2f21, 0x4c2a, 0x4e0b, {0x9a, 0x11, 0x20, 0x31, 0x42, 0x53, 0x64, 0x75}};

std::vector<std::string> g_events;

class Greeter : public CComObjectRootEx<CComSingleThreadModel>,
                public CComCoClass<Greeter, &CLSID_Greeter>,
                public IGreeter,
                public ICounter {
 public:
  // Resource 2001 is the class's script; the registration test maps it to test_class.rgs.
  DECLARE_REGISTRY_RESOURCEID(2001)
  BEGIN_COM_MAP(Greeter)
    COM_INTERFACE_ENTRY(IGreeter)
    COM_INTERFACE_ENTRY(ICounter)
  END_COM_MAP()

  HRESULT FinalConstruct() {
    g_events.push_back("construct");
    return S_OK;
  }
  void FinalRelease() { g_events.push_back("release"); }
  STDMETHODIMP Greet(int* out) override {
    *out = ++greets_;
    return S_OK;
  }
  STDMETHODIMP_(int) Count() override { return greets_; }

 private:
  int greets_ = 0;
};

}  // namespace atl_com_test

using atl_com_test::Greeter;
// The entry lets the module find Greeter by its CLSID, both to create a factory and to register
// the class.
OBJECT_ENTRY_AUTO(atl_com_test::CLSID_Greeter, Greeter)

namespace atl_com_test {

class ServerModule : public CAtlDllModuleT<ServerModule> {
 public:
  // Resource 2000 is the module's own script, and {A1} is the AppID the registration test later
  // looks for.
  DECLARE_REGISTRY_APPID_RESOURCEID(2000, u"{A1}")
};

TEST(AtlCom, ClassFactoryCreatesObjectsThatAnswerTheirInterfaces) {
  ServerModule module;
  g_events.clear();
  EXPECT_EQ(module.DllCanUnloadNow(), S_OK);

  IClassFactory* factory = nullptr;
  ASSERT_EQ(module.DllGetClassObject(CLSID_Greeter, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  ASSERT_NE(factory, nullptr);

  IGreeter* greeter = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, __uuidof(IGreeter), reinterpret_cast<void**>(&greeter)), S_OK);
  ASSERT_NE(greeter, nullptr);
  EXPECT_EQ(module.GetLockCount(), 1);  // a living object holds the module
  EXPECT_EQ(module.DllCanUnloadNow(), S_FALSE);

  int n = 0;
  greeter->Greet(&n);
  greeter->Greet(&n);
  EXPECT_EQ(n, 2);

  ICounter* counter = nullptr;
  ASSERT_EQ(greeter->QueryInterface(__uuidof(ICounter), reinterpret_cast<void**>(&counter)), S_OK);
  EXPECT_EQ(counter->Count(), 2);  // the same object
  // COM demands the same IUnknown pointer from each interface of an object. IGreeter and ICounter
  // are separate bases, so only this query can show that two pointers mean one object.
  IUnknown* a = nullptr;
  IUnknown* b = nullptr;
  greeter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
  counter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
  EXPECT_EQ(a, b);  // one identity
  // Starts non-null, so the null check below proves that the failed query wrote to it.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(greeter->QueryInterface(kUnknownIID, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);

  a->Release();
  b->Release();
  counter->Release();
  // Creation gave one reference and the three queries one each; with a, b and counter released,
  // this is the last and destroys the object.
  EXPECT_EQ(greeter->Release(), 0u);
  EXPECT_EQ(g_events, (std::vector<std::string>{"construct", "release"}));
  // The factory is still held, yet the module may unload: living objects and LockServer calls
  // count, a factory pointer by itself does not.
  EXPECT_EQ(module.DllCanUnloadNow(), S_OK);

  // A locked server stays loaded without objects.
  factory->LockServer(TRUE);
  EXPECT_EQ(module.DllCanUnloadNow(), S_FALSE);
  factory->LockServer(FALSE);
  EXPECT_EQ(module.DllCanUnloadNow(), S_OK);
  factory->Release();
}

TEST(AtlCom, RefusalsAreResults) {
  ServerModule module;
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(module.DllGetClassObject(CLSID_Nothing, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);

  IClassFactory* factory = nullptr;
  ASSERT_EQ(module.DllGetClassObject(CLSID_Greeter, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IUnknown* outer = reinterpret_cast<IUnknown*>(factory);  // any non-null outer object
  // The refusal above left null here, so it is set again to see the next call clear it.
  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  g_events.clear();
  // An interface the class lacks: no object is left behind.
  EXPECT_EQ(factory->CreateInstance(nullptr, kUnknownIID, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // The object is constructed before it is asked for the interface, so the refusal has to release
  // it again; both hooks must have run and the lock count must be back at 0.
  EXPECT_EQ(g_events, (std::vector<std::string>{"construct", "release"}));
  EXPECT_EQ(module.GetLockCount(), 0);
  factory->Release();
}

}  // namespace atl_com_test

namespace atl_com_test {

class AtlComRegistration : public RegistryTest {};

TEST_F(AtlComRegistration, ServerRegistersItsScriptsAndRemovesThemAgain) {
  // Static because the table is installed by address and has to outlive its use.
  static const platform::ResourceTable table{
      .data = {{u"REGISTRY", 2000, "test_appid.rgs"}, {u"REGISTRY", 2001, "test_class.rgs"}}};
  platform::set_resource_table(&table);
  ServerModule module;
  ASSERT_EQ(module.DllRegisterServer(), S_OK);
  EXPECT_EQ(class_root_text(u"AppID\\{A1}"), u"TestServer");
  EXPECT_EQ(class_root_text(u"CLSID\\{1B7D2F20}"), u"Greeter");
  // The expected server path is that of the binary running the test, since that is the module
  // instance here.
  WCHAR path[MAX_PATH];
  DWORD n = GetModuleFileNameW(_AtlBaseModule.GetModuleInstance(), path, MAX_PATH);
  EXPECT_EQ(class_root_text(u"CLSID\\{1B7D2F20}\\InprocServer32"), std::u16string(path, n));

  ASSERT_EQ(module.DllUnregisterServer(), S_OK);
  EXPECT_EQ(class_root_text(u"CLSID\\{1B7D2F20}"), u"<missing>");
  EXPECT_EQ(class_root_text(u"AppID\\{A1}"), u"<missing>");
  // Taken out before the last check, which needs both scripts to be missing.
  platform::set_resource_table(nullptr);

  // Without its scripts the server says so.
  EXPECT_EQ(module.DllRegisterServer(), HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
}

}  // namespace atl_com_test
