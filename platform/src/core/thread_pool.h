// One set of worker threads for the whole process, shared by every job that
// splits its work (scaling, reducing, converting pixels). Starting threads per
// call costs more than a small job takes. Programs reach it through the same
// public declarations.
#pragma once

#include <platform/parallel.h>
