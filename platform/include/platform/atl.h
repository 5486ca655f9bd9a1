// The template library: strings, arrays, the module, windows and dialogs.
#pragma once

#include "atl_dialog.h"
#include "atl_com.h"
#include "atl_helpers.h"
#include "atl_module.h"
#include "atl_string.h"
#include "atl_window.h"
