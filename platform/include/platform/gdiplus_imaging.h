// Images, codecs, pixel locks and metadata (flat functions and classes).
#pragma once
#include "gdiplus_types.h"
