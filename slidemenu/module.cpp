// The in-process server's module and its four exports.
#include <platform/atl_com.h>

class CSlidemenuModule : public CAtlDllModuleT<CSlidemenuModule> {};

namespace {
CSlidemenuModule _AtlModule;
}

#define SLIDEMENU_EXPORT extern "C" __attribute__((visibility("default"))) HRESULT

SLIDEMENU_EXPORT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  return _AtlModule.DllGetClassObject(clsid, iid, out);
}
SLIDEMENU_EXPORT DllCanUnloadNow() { return _AtlModule.DllCanUnloadNow(); }
SLIDEMENU_EXPORT DllRegisterServer() { return _AtlModule.DllRegisterServer(); }
SLIDEMENU_EXPORT DllUnregisterServer() { return _AtlModule.DllUnregisterServer(); }
