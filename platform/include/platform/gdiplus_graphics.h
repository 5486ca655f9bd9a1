// Drawing: Graphics, pens, brushes, paths, fonts and string formats.
#pragma once
#include "gdiplus_imaging.h"
