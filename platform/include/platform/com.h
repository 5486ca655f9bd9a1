// The component object model's base: IUnknown, class factories, interface
// identifiers and the result codes of object creation.
#pragma once

#include "types.h"

#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define STDAPI extern "C" HRESULT STDAPICALLTYPE
#define STDAPICALLTYPE

#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111)

// Every interface names its identifier as kIID; __uuidof(I) reads it.
#define __uuidof(type) (type::kIID)

struct IUnknown {
  static constexpr IID kIID = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  STDMETHOD(QueryInterface)(REFIID iid, void** out) = 0;
  STDMETHOD_(ULONG, AddRef)() = 0;
  STDMETHOD_(ULONG, Release)() = 0;

 protected:
  ~IUnknown() = default;  // objects go with Release
};
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : IUnknown {
  static constexpr IID kIID = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  // A new object of the class answering `iid`; `outer` non-null asks for aggregation.
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** out) = 0;
  // Keeps the module loaded (TRUE) or lets it go (FALSE).
  STDMETHOD(LockServer)(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

#define IID_IUnknown (IUnknown::kIID)
#define IID_IClassFactory (IClassFactory::kIID)

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;

// The registry form of a GUID, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in
// upper-case hexadecimal: a new block of the task allocator (CoTaskMemFree).
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* out);
// The same text into `buffer`; the characters written with the terminating
// zero (39), or 0 when the buffer holds fewer.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity);
