/*
 * Makes the most recently constructed CAtlModule reachable through _pAtlModule until its
 * destruction.
 */
#include <platform/atl_module.h>

CAtlModule* _pAtlModule = nullptr;
constinit CAtlBaseModule _AtlBaseModule;

CAtlModule::CAtlModule() { _pAtlModule = this; }

CAtlModule::~CAtlModule() {
  if (_pAtlModule == this) _pAtlModule = nullptr;
}
