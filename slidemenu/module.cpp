// The in-process server's module and its four exports.
#include <platform/atl_com.h>
#include <platform/typelib.h>

#include "identifiers.h"

class CSlidemenuModule : public CAtlDllModuleT<CSlidemenuModule> {
 public:
  DECLARE_REGISTRY_APPID_RESOURCEID(IDR_SLIDEMENU_APPID, kSlidemenuAppId)

  // The module's script, the class's script, then the type library.
  HRESULT DllRegisterServer() {
    HRESULT hr = CAtlDllModuleT::DllRegisterServer();
    return FAILED(hr) ? hr : AtlRegisterTypeLib(_AtlBaseModule.GetModuleInstance(), nullptr);
  }
  // The class's script, the type library, then the module's script.
  HRESULT DllUnregisterServer() {
    HRESULT hr = platform::update_com_classes(false);
    if (SUCCEEDED(hr)) hr = AtlUnRegisterTypeLib(_AtlBaseModule.GetModuleInstance(), nullptr);
    return FAILED(hr) ? hr : UpdateRegistryAppId(FALSE);
  }
};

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
