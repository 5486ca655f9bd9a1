// The context-menu handler: one object per shell request, holding the
// selected files between Initialize and InvokeCommand.
#pragma once

#include <string>
#include <vector>

#include <platform/atl_com.h>
#include <platform/atl_dispatch.h>
#include <platform/shell_ext.h>

#include "identifiers.h"

// The handler's dual interface; it adds nothing to IDispatch.
struct ISlidemenu : IDispatch {
  static constexpr IID kIID = IID_ISlidemenu;

 protected:
  // Protected and not virtual, so an object cannot be deleted through this interface; its life
  // ends through Release.
  ~ISlidemenu() = default;
};

class Aplikace : public CComObjectRootEx<CComSingleThreadModel>,
                 public CComCoClass<Aplikace, &CLSID_Slidemenu>,
                 public IDispatchImpl<ISlidemenu, &IID_ISlidemenu, &LIBID_SlidemenuLib, 1, 0>,
                 public IShellExtInit,
                 public IContextMenu {
 public:
  DECLARE_REGISTRY_RESOURCEID(IDR_SLIDEMENU)

  BEGIN_COM_MAP(Aplikace)
  COM_INTERFACE_ENTRY(ISlidemenu)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IShellExtInit)
  COM_INTERFACE_ENTRY(IContextMenu)
  END_COM_MAP()

  STDMETHOD(Initialize)(PCIDLIST_ABSOLUTE folder, IDataObject* data, HKEY program_key) override;
  // The low word of the result counts the items added: 0 for the default-only pass, otherwise 1.
  STDMETHOD(QueryContextMenu)(HMENU menu, UINT index, UINT first_id, UINT last_id, UINT flags) override;
  // Before a successful Initialize the list is empty, and command 0 starts the slideshow without
  // files.
  STDMETHOD(InvokeCommand)(CMINVOKECOMMANDINFO* info) override;
  STDMETHOD(GetCommandString)(UINT_PTR command, UINT flags, UINT* reserved, LPSTR name, UINT size) override;

 private:
  // Replaced whole by each successful Initialize; a failing one returns before touching it, so the
  // previous selection stays.
  std::vector<std::u16string> m_files;
};
