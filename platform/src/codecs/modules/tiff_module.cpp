// The entry of the TIFF module.
#include "codecs/on_demand.h"

extern "C" __attribute__((visibility("default"))) const platform::codecs::ModuleCalls platform_tiff_calls = {
    platform::codecs::tiff::decode, platform::codecs::tiff::encode, nullptr, nullptr};
