// The imaging and drawing library: images, codecs and metadata; drawing.
#pragma once

#include "gdiplus_types.h"
#include "gdiplus_imaging.h"
#include "gdiplus_graphics.h"
