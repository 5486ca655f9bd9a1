// The template library's COM objects: the object root with its interface
// map, the created object, the class factory, the class-object base and the
// in-process server module.
#pragma once

#include <new>

#include "atl_module.h"
#include "atl_registrar.h"
#include "com.h"

// Objects of the suite live on one thread: counts need no atomics.
class CComSingleThreadModel {
 public:
  static ULONG Increment(LONG* p) { return static_cast<ULONG>(++*p); }
  static ULONG Decrement(LONG* p) { return static_cast<ULONG>(--*p); }
};

// One row of an interface map: the identifier and where the interface sits
// in the object; a null iid ends the map.
struct _ATL_INTMAP_ENTRY {
  const IID* piid;
  DWORD_PTR dw;
};

namespace platform {
// The interface of `object` (laid out as `entries` says) for `iid`: S_OK with
// an added reference, or E_NOINTERFACE and null. The first row answers IUnknown.
HRESULT query_interface(void* object, const _ATL_INTMAP_ENTRY* entries, REFIID iid, void** out);
}  // namespace platform

// Where base I sits inside T.
#define offsetofclass(base, derived) \
  (reinterpret_cast<DWORD_PTR>(static_cast<base*>(reinterpret_cast<derived*>(8))) - 8)

// The reference count and the interface map's lookup of a COM class.
template <class ThreadModel = CComSingleThreadModel>
class CComObjectRootEx {
 public:
  ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
  ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }
  static HRESULT InternalQueryInterface(void* object, const _ATL_INTMAP_ENTRY* entries, REFIID iid, void** out) {
    return platform::query_interface(object, entries, iid, out);
  }
  // Set-up after construction (a failure discards the object) and before destruction.
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}

  LONG m_dwRef = 0;
};
typedef CComObjectRootEx<CComSingleThreadModel> CComObjectRoot;

// The interface map of a class: COM_INTERFACE_ENTRY(I) for each interface,
// in the order QueryInterface answers them.
#define BEGIN_COM_MAP(x)                                                          \
 public:                                                                          \
  typedef x _ComMapClass;                                                         \
  HRESULT _InternalQueryInterface(REFIID iid, void** out) {                       \
    return this->InternalQueryInterface(this, _GetEntries(), iid, out);           \
  }                                                                               \
  IUnknown* GetUnknown() {                                                        \
    return reinterpret_cast<IUnknown*>(reinterpret_cast<DWORD_PTR>(this) + _GetEntries()->dw); \
  }                                                                               \
  static const _ATL_INTMAP_ENTRY* _GetEntries() {                                 \
    static const _ATL_INTMAP_ENTRY _entries[] = {
#define COM_INTERFACE_ENTRY(I) {&__uuidof(I), offsetofclass(I, _ComMapClass)},
#define COM_INTERFACE_ENTRY2(I, via) \
  {&__uuidof(I), reinterpret_cast<DWORD_PTR>(static_cast<I*>(static_cast<via*>(reinterpret_cast<_ComMapClass*>(8)))) - 8},
#define COM_INTERFACE_ENTRY_IID(iid, I) {&(iid), offsetofclass(I, _ComMapClass)},
#define END_COM_MAP() \
  {nullptr, 0}        \
  }                   \
  ;                   \
  return _entries;    \
  }

// A created object of class Base: the reference count drives its life, and
// each living object holds a lock on the module.
template <class Base>
class CComObject final : public Base {
 public:
  CComObject() {
    if (_pAtlModule) _pAtlModule->Lock();
  }
  ~CComObject() {
    this->FinalRelease();
    if (_pAtlModule) _pAtlModule->Unlock();
  }
  STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
  STDMETHOD_(ULONG, Release)() override {
    ULONG n = this->InternalRelease();
    if (n == 0) delete this;
    return n;
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override { return this->_InternalQueryInterface(iid, out); }

  // A new object with a reference count of 0, or an error (nothing is left behind).
  static HRESULT CreateInstance(CComObject** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* p = new (std::nothrow) CComObject();
    if (!p) return E_OUTOFMEMORY;
    // FinalConstruct runs with a temporary reference, so that handing
    // itself out and back does not end the object.
    p->InternalAddRef();
    HRESULT hr = p->FinalConstruct();
    p->InternalRelease();
    if (FAILED(hr)) {
      delete p;
      return hr;
    }
    *out = p;
    return S_OK;
  }
};

// The class factory of class T; it holds no lock of its own but LockServer's.
template <class T>
class CComClassFactoryT final : public IClassFactory {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++m_ref); }
  STDMETHOD_(ULONG, Release)() override {
    ULONG n = static_cast<ULONG>(--m_ref);
    if (n == 0) delete this;
    return n;
  }
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    CComObject<T>* object = nullptr;
    HRESULT hr = CComObject<T>::CreateInstance(&object);
    if (FAILED(hr)) return hr;
    object->AddRef();
    hr = object->QueryInterface(iid, out);
    object->Release();  // an unknown iid ends the object here
    return hr;
  }
  STDMETHOD(LockServer)(BOOL lock) override {
    if (_pAtlModule) lock ? _pAtlModule->Lock() : _pAtlModule->Unlock();
    return S_OK;
  }

 private:
  LONG m_ref = 0;
};

// What the module knows of one creatable class.
struct _ATL_OBJMAP_ENTRY {
  const CLSID* pclsid;
  HRESULT (*pfnGetClassObject)(REFIID iid, void** out);
  HRESULT (*pfnUpdateRegistry)(BOOL do_register);
};

// A class's registration: the registrar script in REGISTRY resource `id`
// (%MODULE% is the module's file).
#define DECLARE_REGISTRY_RESOURCEID(id)                       \
  static HRESULT UpdateRegistry(BOOL do_register) {           \
    return platform::update_registry_from_resource((id), do_register, nullptr); \
  }
#define DECLARE_NO_REGISTRY() \
  static HRESULT UpdateRegistry(BOOL) { return S_OK; }
// The module's own registration, with %APPID% the application identifier.
#define DECLARE_REGISTRY_APPID_RESOURCEID(id, appid)                                      \
  static HRESULT UpdateRegistryAppId(BOOL do_register) {                                  \
    const _ATL_REGMAP_ENTRY entries[] = {{u"APPID", (appid)}, {nullptr, nullptr}};        \
    return platform::update_registry_from_resource((id), do_register, entries);          \
  }

namespace platform {
// The classes the module serves, in the order they were declared.
void add_com_class(const _ATL_OBJMAP_ENTRY& entry);
const _ATL_OBJMAP_ENTRY* find_com_class(REFCLSID clsid);
// Runs every class's registration (unregistration in the reverse order).
HRESULT update_com_classes(bool do_register);
}  // namespace platform

// The class-object base of creatable class T with identifier *pclsid.
template <class T, const CLSID* pclsid>
class CComCoClass {
 public:
  DECLARE_NO_REGISTRY()
  static const CLSID& GetObjectCLSID() { return *pclsid; }
  static HRESULT GetClassObject(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* factory = new (std::nothrow) CComClassFactoryT<T>();
    if (!factory) return E_OUTOFMEMORY;
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
  }
};

// Makes class T creatable through the module (one line per class, at namespace scope).
#define OBJECT_ENTRY_AUTO(clsid, T)                                              \
  namespace {                                                                    \
  const bool _objmap_##T = (platform::add_com_class({&(clsid), &T::GetClassObject, &T::UpdateRegistry}), true); \
  }

// The driver of an in-process server: the exports forward to it.
template <class T>
class CAtlDllModuleT : public CAtlModule {
 public:
  // The module's own script first, then the classes'; unregistration the
  // other way round. A module without its own script declares none.
  static HRESULT UpdateRegistryAppId(BOOL) { return S_OK; }
  HRESULT DllRegisterServer() {
    HRESULT hr = T::UpdateRegistryAppId(TRUE);
    return FAILED(hr) ? hr : platform::update_com_classes(true);
  }
  HRESULT DllUnregisterServer() {
    HRESULT hr = platform::update_com_classes(false);
    return FAILED(hr) ? hr : T::UpdateRegistryAppId(FALSE);
  }
  BOOL DllMain(DWORD /*reason*/, LPVOID /*reserved*/) { return TRUE; }
  // S_OK when nothing holds the module (objects, factory locks), else S_FALSE.
  HRESULT DllCanUnloadNow() { return GetLockCount() == 0 ? S_OK : S_FALSE; }
  HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    const _ATL_OBJMAP_ENTRY* entry = platform::find_com_class(clsid);
    if (!entry) return CLASS_E_CLASSNOTAVAILABLE;
    return entry->pfnGetClassObject(iid, out);
  }
};
