// Shell extensions: the data object of a selection, its storage medium, and
// the interfaces of context-menu handlers.
#pragma once

#include <string>
#include <vector>

#include "com.h"
#include "commdlg.h"
#include "registry.h"
#include "user.h"

typedef WORD CLIPFORMAT;

#define CF_HDROP 15
#define DVASPECT_CONTENT 1
#define TYMED_HGLOBAL 1

struct DVTARGETDEVICE;
struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};

struct STGMEDIUM {
  DWORD tymed;
  HGLOBAL hGlobal;
  IUnknown* pUnkForRelease;
};

#define DV_E_FORMATETC ((HRESULT)0x80040064)

// The part of a data object the suite reads: one rendering at a time.
struct IDataObject : IUnknown {
  static constexpr IID kIID = {0x0000010e, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) = 0;

 protected:
  ~IDataObject() = default;
};
typedef IDataObject* LPDATAOBJECT;

// Frees what `medium` holds (a CF_HDROP block is a drop handle) and
// releases pUnkForRelease.
void ReleaseStgMedium(STGMEDIUM* medium);

namespace platform {
// A drop handle listing `paths`, as a data object hands out for CF_HDROP;
// DragQueryFileW reads it, DragFinish or ReleaseStgMedium frees it.
HDROP create_drop_handle(const std::vector<std::u16string>& paths);
}  // namespace platform

struct IShellExtInit : IUnknown {
  static constexpr IID kIID = {0x000214E8, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  STDMETHOD(Initialize)(PCIDLIST_ABSOLUTE folder, IDataObject* data, HKEY program_key) = 0;

 protected:
  ~IShellExtInit() = default;
};

#define CMF_NORMAL 0x00000000
#define CMF_DEFAULTONLY 0x00000001

#define GCS_VERBA 0x00000000
#define GCS_HELPTEXTA 0x00000001
#define GCS_VALIDATEA 0x00000002
#define GCS_UNICODE 0x00000004
#define GCS_VERBW 0x00000004
#define GCS_HELPTEXTW 0x00000005
#define GCS_VALIDATEW 0x00000006

#define SEVERITY_SUCCESS 0
#define SEVERITY_ERROR 1
#define MAKE_HRESULT(sev, fac, code) \
  ((HRESULT)(((unsigned long)(sev) << 31) | ((unsigned long)(fac) << 16) | ((unsigned long)(code))))

struct CMINVOKECOMMANDINFO {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  LPCSTR lpVerb;  // a command offset in its low word when the high word is 0
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  DWORD dwHotKey;
  HANDLE hIcon;
};
typedef CMINVOKECOMMANDINFO* LPCMINVOKECOMMANDINFO;

struct IContextMenu : IUnknown {
  static constexpr IID kIID = {0x000214E4, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  STDMETHOD(QueryContextMenu)(HMENU menu, UINT index, UINT first_id, UINT last_id, UINT flags) = 0;
  STDMETHOD(InvokeCommand)(CMINVOKECOMMANDINFO* info) = 0;
  STDMETHOD(GetCommandString)(UINT_PTR command, UINT flags, UINT* reserved, LPSTR name, UINT size) = 0;

 protected:
  ~IContextMenu() = default;
};

#define IID_IDataObject (IDataObject::kIID)
#define IID_IShellExtInit (IShellExtInit::kIID)
#define IID_IContextMenu (IContextMenu::kIID)
