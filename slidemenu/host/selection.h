// A selection of files as a shell hands it to a handler: a data object with
// the one format handlers ask for, CF_HDROP.
#pragma once

#include <string>
#include <vector>

#include <platform/shell_ext.h>

class Selection : public IDataObject {
 public:
  explicit Selection(std::vector<std::u16string> paths) : paths_(std::move(paths)) {}
  virtual ~Selection() = default;

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDataObject) {
      *out = static_cast<IDataObject*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // It lives on its owner's stack, longer than the handler uses it.
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    if (format->cfFormat != CF_HDROP || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = reinterpret_cast<HGLOBAL>(platform::create_drop_handle(paths_));
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }

 private:
  std::vector<std::u16string> paths_;
};
