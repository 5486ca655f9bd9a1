// What the last folder browser ended with, for tests: the selection the
// callback set (before the user chose) and the last status text.
#pragma once

#include <string>

namespace platform::commdlg {

struct BrowseRecord {
  std::u16string preselected;  // by BFFM_SETSELECTIONW, before the user chose
  std::u16string status;       // by BFFM_SETSTATUSTEXTW
  bool ok_enabled = true;      // by BFFM_ENABLEOK
};
const BrowseRecord& last_browse();

}  // namespace platform::commdlg
