// The registrar: registration scripts that create (and remove again) the
// registry keys of a COM server.
//
//   HKCR
//   {
//     NoRemove CLSID
//     {
//       ForceRemove {...} = s 'Name'
//       {
//         InprocServer32 = s '%MODULE%'
//         {
//           val ThreadingModel = s 'Apartment'
//         }
//       }
//     }
//   }
//
// Words are separated by blanks; 'quoted' names and values may hold blanks
// ('' is a quote). Values: s 'text' (REG_SZ), d number (REG_DWORD, decimal or
// 0x hex), b hexdigits (REG_BINARY). %NAME% is replaced before the script is
// read (%% is a percent sign). Registering creates every key and value;
// ForceRemove keys are emptied first, Delete keys are removed. Unregistering
// removes ForceRemove keys with everything in them, keeps NoRemove keys and
// the roots, and removes any other key only when nothing the script did not
// write is left in it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "types.h"

struct _ATL_REGMAP_ENTRY {
  LPCWSTR szKey;
  LPCWSTR szData;
};

namespace platform {
using RegistrarReplacements = std::vector<std::pair<std::u16string, std::u16string>>;
// S_OK; DISP_E_EXCEPTION for a script that cannot be read (nothing is
// written); HRESULT_FROM_WIN32 of a failed registry call.
HRESULT run_registrar_script(std::u16string_view script, const RegistrarReplacements& replacements,
                             bool do_register);
// The script in resource `id` of type "REGISTRY" (UTF-8 text), with
// %MODULE% the module's file and the given replacements.
HRESULT update_registry_from_resource(UINT id, bool do_register, const _ATL_REGMAP_ENTRY* entries);
}  // namespace platform

#define DISP_E_EXCEPTION ((HRESULT)0x80020009)
