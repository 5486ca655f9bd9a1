// The template library's IDispatch for a dual interface T: its type
// information comes from the module's own type library (resource TYPELIB 1),
// which must be *plibid at version major.minor.
#pragma once

#include "automation.h"
#include "typelib.h"

namespace platform {
// Whether a type library's identifier was given. Matched as a template
// argument, not compared: the address sanitizer makes `&global != nullptr`
// no constant expression.
template <const GUID* plibid>
struct libid_given {
  static constexpr bool value = true;
};
template <>
struct libid_given<nullptr> {
  static constexpr bool value = false;
};
}  // namespace platform

template <class T, const IID* piid = &__uuidof(T), const GUID* plibid = nullptr, WORD major = 1, WORD minor = 0>
class IDispatchImpl : public T {
 public:
  STDMETHOD(GetTypeInfoCount)(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return type_info(out);
  }
  STDMETHOD(GetIDsOfNames)(REFIID reserved, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ITypeInfo* info = nullptr;
    HRESULT hr = type_info(&info);
    if (FAILED(hr)) return hr;
    hr = info->GetIDsOfNames(names, count, ids);
    info->Release();
    return hr;
  }
  STDMETHOD(Invoke)(DISPID id, REFIID reserved, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* exception, UINT* bad_argument) override {
    if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ITypeInfo* info = nullptr;
    HRESULT hr = type_info(&info);
    if (FAILED(hr)) return hr;
    hr = info->Invoke(static_cast<T*>(this), id, flags, params, result, exception, bad_argument);
    info->Release();
    return hr;
  }

 private:
  static HRESULT type_info(ITypeInfo** out) {
    static_assert(platform::libid_given<plibid>::value, "IDispatchImpl needs the type library's identifier");
    return platform::module_type_info(*plibid, major, minor, *piid, out);
  }
};
