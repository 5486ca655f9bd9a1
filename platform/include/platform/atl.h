// The template library: strings, arrays, the module, windows and dialogs.
#pragma once

#include "atl_string.h"
