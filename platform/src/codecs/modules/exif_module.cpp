// The entry of the metadata module.
#include "codecs/on_demand.h"

extern "C" __attribute__((visibility("default"))) const platform::codecs::ModuleCalls platform_exif_calls = {
    nullptr, nullptr, platform::codecs::exif::read, platform::codecs::exif::write};
