/*
 * Writes a GUID as braced, upper-case hexadecimal text, either into task memory that the caller
 * then owns or into a buffer the caller supplies. Both entry points secure room for 39 characters
 * first, because the shared writer does no check of its own.
 */
#include <platform/com.h>
#include <platform/commdlg.h>

namespace {

constexpr int kChars = 38;  // braces, 32 digits, four hyphens

void write_guid(const GUID& g, WCHAR* out) {
  static const char digits[] = "0123456789ABCDEF";
  int n = 0;
  auto hex = [&](uint64_t value, int count) {
    // The highest digit goes first: 0xAB with a count of 4 is shifted by 12, 8, 4 and 0 and gives
    // 00AB.
    for (int i = count - 1; i >= 0; --i) out[n++] = static_cast<WCHAR>(digits[(value >> (4 * i)) & 0xF]);
  };
  out[n++] = u'{';
  hex(g.Data1, 8);
  out[n++] = u'-';
  hex(g.Data2, 4);
  out[n++] = u'-';
  hex(g.Data3, 4);
  out[n++] = u'-';
  for (int i = 0; i < 8; ++i) {
    if (i == 2) out[n++] = u'-';
    hex(g.Data4[i], 2);
  }
  out[n++] = u'}';
  out[n] = 0;
}

}  // namespace

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* out) {
  if (!out) return E_INVALIDARG;
  *out = static_cast<LPOLESTR>(CoTaskMemAlloc((kChars + 1) * sizeof(OLECHAR)));
  if (!*out) return E_OUTOFMEMORY;
  write_guid(clsid, *out);
  return S_OK;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity) {
  if (!buffer || capacity < kChars + 1) return 0;
  write_guid(guid, buffer);
  return kChars + 1;
}
