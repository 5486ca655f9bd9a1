// Automation: counted strings (BSTR), IDispatch, and the type information
// a type library hands out (ITypeLib, ITypeInfo).
#pragma once

#include "com.h"

typedef OLECHAR* BSTR;
typedef const OLECHAR* LPCOLESTR;
typedef DWORD LCID;
typedef LONG DISPID;
typedef DISPID MEMBERID;
typedef DWORD HREFTYPE;
typedef unsigned short VARTYPE;

#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define DISPID_UNKNOWN (-1)
#define MEMBERID_NIL DISPID_UNKNOWN

#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

#define DISP_E_UNKNOWNINTERFACE ((HRESULT)0x80020001)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006)
#define DISP_E_BADINDEX ((HRESULT)0x8002000B)
#define TYPE_E_ELEMENTNOTFOUND ((HRESULT)0x8002802B)
#define TYPE_E_REGISTRYACCESS ((HRESULT)0x8002801C)
#define TYPE_E_INVALIDSTATE ((HRESULT)0x80028029)
#define TYPE_E_CANTLOADLIBRARY ((HRESULT)0x80029C4A)

// A counted string: its length sits before the characters, which end in a
// zero. SysFreeString and SysStringLen accept null (an empty string).
BSTR SysAllocString(LPCOLESTR text);
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

// The arguments of IDispatch::Invoke. The suite's interfaces have no
// members to call, so values stay opaque.
struct VARIANT {
  VARTYPE vt;
  WORD wReserved1, wReserved2, wReserved3;
  unsigned long long data[2];
};
typedef VARIANT VARIANTARG;
struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};
struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  HRESULT scode;
};

enum TYPEKIND { TKIND_ENUM, TKIND_RECORD, TKIND_MODULE, TKIND_INTERFACE, TKIND_DISPATCH, TKIND_COCLASS, TKIND_ALIAS, TKIND_UNION };
enum SYSKIND { SYS_WIN16, SYS_WIN32, SYS_MAC, SYS_WIN64 };

#define TYPEFLAG_FAPPOBJECT 0x0001
#define TYPEFLAG_FCANCREATE 0x0002
#define TYPEFLAG_FHIDDEN 0x0010
#define TYPEFLAG_FDUAL 0x0040
#define TYPEFLAG_FNONEXTENSIBLE 0x0080
#define TYPEFLAG_FOLEAUTOMATION 0x0100
#define TYPEFLAG_FDISPATCHABLE 0x1000

#define IMPLTYPEFLAG_FDEFAULT 0x1
#define IMPLTYPEFLAG_FSOURCE 0x2

#define LIBFLAG_FRESTRICTED 0x1
#define LIBFLAG_FCONTROL 0x2
#define LIBFLAG_FHIDDEN 0x4
#define LIBFLAG_FHASDISKIMAGE 0x8

// What a type is: its identifier, kind, flags and what it is made of.
struct TYPEATTR {
  GUID guid;
  LCID lcid;
  MEMBERID memidConstructor;
  MEMBERID memidDestructor;
  WORD cFuncs;      // own members
  WORD cVars;
  WORD cImplTypes;  // a coclass's interfaces, an interface's base
  TYPEKIND typekind;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  WORD wTypeFlags;
};

// What a library is: its identifier, locale, platform, version and flags.
struct TLIBATTR {
  GUID guid;
  LCID lcid;
  SYSKIND syskind;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  WORD wLibFlags;
};

struct ITypeLib;

// One type of a library. The subset the suite's servers use: attributes,
// documentation, the types it refers to, and name lookup and calls for
// IDispatch.
struct ITypeInfo : IUnknown {
  static constexpr IID kIID = {0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  STDMETHOD(GetTypeAttr)(TYPEATTR** out) = 0;
  // Names in `names` (the member, then its arguments); DISP_E_UNKNOWNNAME
  // with DISPID_UNKNOWN for each one not found.
  STDMETHOD(GetIDsOfNames)(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
  STDMETHOD(Invoke)(void* object, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* exception, UINT* bad_argument) = 0;
  // MEMBERID_NIL documents the type itself; any output may be null.
  STDMETHOD(GetDocumentation)(MEMBERID id, BSTR* name, BSTR* doc, DWORD* help_context, BSTR* help_file) = 0;
  // The interfaces a coclass implements (or an interface's base), by index.
  STDMETHOD(GetRefTypeOfImplType)(UINT index, HREFTYPE* out) = 0;
  STDMETHOD(GetImplTypeFlags)(UINT index, INT* flags) = 0;
  STDMETHOD(GetRefTypeInfo)(HREFTYPE type, ITypeInfo** out) = 0;
  STDMETHOD(GetContainingTypeLib)(ITypeLib** out, UINT* index) = 0;
  STDMETHOD_(void, ReleaseTypeAttr)(TYPEATTR* attr) = 0;

 protected:
  ~ITypeInfo() = default;
};

// A type library: its types by index or identifier, and its attributes.
struct ITypeLib : IUnknown {
  static constexpr IID kIID = {0x00020402, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  STDMETHOD_(UINT, GetTypeInfoCount)() = 0;
  STDMETHOD(GetTypeInfo)(UINT index, ITypeInfo** out) = 0;
  STDMETHOD(GetTypeInfoType)(UINT index, TYPEKIND* out) = 0;
  STDMETHOD(GetTypeInfoOfGuid)(REFGUID guid, ITypeInfo** out) = 0;
  STDMETHOD(GetLibAttr)(TLIBATTR** out) = 0;
  // Index -1 documents the library itself; any output may be null.
  STDMETHOD(GetDocumentation)(INT index, BSTR* name, BSTR* doc, DWORD* help_context, BSTR* help_file) = 0;
  STDMETHOD_(void, ReleaseTLibAttr)(TLIBATTR* attr) = 0;

 protected:
  ~ITypeLib() = default;
};

// The late-bound interface: members by name and number, and the type
// information that describes them.
struct IDispatch : IUnknown {
  static constexpr IID kIID = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  STDMETHOD(GetTypeInfoCount)(UINT* count) = 0;
  STDMETHOD(GetTypeInfo)(UINT index, LCID lcid, ITypeInfo** out) = 0;
  STDMETHOD(GetIDsOfNames)(REFIID reserved, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) = 0;
  STDMETHOD(Invoke)(DISPID id, REFIID reserved, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* exception, UINT* bad_argument) = 0;

 protected:
  ~IDispatch() = default;
};

#define IID_IDispatch (IDispatch::kIID)
#define IID_ITypeInfo (ITypeInfo::kIID)
#define IID_ITypeLib (ITypeLib::kIID)
#define IID_NULL (GUID{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}})
