// The context-menu handler: one object per shell request, holding the
// selected files between Initialize and InvokeCommand.
#pragma once

#include <string>
#include <vector>

#include <platform/atl_com.h>
#include <platform/shell_ext.h>

// {6F1C2A4E-93B5-4D27-8E0A-3C5B7D19F2A6}
inline constexpr CLSID CLSID_Slidemenu = {0x6F1C2A4E, 0x93B5, 0x4D27, {0x8E, 0x0A, 0x3C, 0x5B, 0x7D, 0x19, 0xF2, 0xA6}};

class Aplikace : public CComObjectRootEx<CComSingleThreadModel>,
                 public CComCoClass<Aplikace, &CLSID_Slidemenu>,
                 public IShellExtInit,
                 public IContextMenu {
 public:
  BEGIN_COM_MAP(Aplikace)
  COM_INTERFACE_ENTRY(IShellExtInit)
  COM_INTERFACE_ENTRY(IContextMenu)
  END_COM_MAP()

  STDMETHOD(Initialize)(PCIDLIST_ABSOLUTE folder, IDataObject* data, HKEY program_key) override;
  STDMETHOD(QueryContextMenu)(HMENU menu, UINT index, UINT first_id, UINT last_id, UINT flags) override;
  STDMETHOD(InvokeCommand)(CMINVOKECOMMANDINFO* info) override;
  STDMETHOD(GetCommandString)(UINT_PTR command, UINT flags, UINT* reserved, LPSTR name, UINT size) override;

 private:
  std::vector<std::u16string> m_files;
};
