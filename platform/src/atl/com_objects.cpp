/*
 * Answers interface queries from an object's map and keeps a list of COM classes. add_com_class
 * fills that list, update_com_classes walks it to register or unregister, and find_com_class
 * searches it by class id.
 */
#include <vector>

#include <platform/atl_com.h>

namespace platform {

HRESULT query_interface(void* object, const _ATL_INTMAP_ENTRY* entries, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!object || !entries || !entries->piid) return E_NOINTERFACE;
  // An entry's dw is the byte offset of that interface inside the object, so adding it to the
  // object's address gives the interface pointer.
  auto at = [&](const _ATL_INTMAP_ENTRY& e) {
    return reinterpret_cast<IUnknown*>(reinterpret_cast<DWORD_PTR>(object) + e.dw);
  };
  // IUnknown is the first interface, so that every path gives the same identity.
  if (iid == IID_IUnknown) {
    IUnknown* unknown = at(entries[0]);
    unknown->AddRef();
    *out = unknown;
    return S_OK;
  }
  for (const _ATL_INTMAP_ENTRY* e = entries; e->piid; ++e) {
    if (*e->piid == iid) {
      IUnknown* found = at(*e);
      found->AddRef();
      *out = found;
      return S_OK;
    }
  }
  return E_NOINTERFACE;
}

namespace {
std::vector<_ATL_OBJMAP_ENTRY>& classes() {
  static std::vector<_ATL_OBJMAP_ENTRY> all;
  return all;
}
}  // namespace

void add_com_class(const _ATL_OBJMAP_ENTRY& entry) { classes().push_back(entry); }

// Unregistering walks backwards, so three classes go 2, 1, 0. The first failure ends the walk, and
// the classes already handled stay as they are.
HRESULT update_com_classes(bool do_register) {
  const auto& all = classes();
  for (size_t i = 0; i < all.size(); ++i) {
    const _ATL_OBJMAP_ENTRY& e = all[do_register ? i : all.size() - 1 - i];
    HRESULT hr = e.pfnUpdateRegistry(do_register ? TRUE : FALSE);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// The result points into the vector, so a later add_com_class may invalidate it.
const _ATL_OBJMAP_ENTRY* find_com_class(REFCLSID clsid) {
  for (const _ATL_OBJMAP_ENTRY& e : classes())
    if (*e.pclsid == clsid) return &e;
  return nullptr;
}

}  // namespace platform
