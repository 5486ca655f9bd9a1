// Win32-style access to resource bytes, and string loading.
#include <cstring>
#include <deque>
#include <string>

#include <platform/resources.h>
#include <platform/strings.h>

#include "generation.h"

namespace {

// A found resource. HRSRC values point at these; they live as long as the
// process (a program finds a handful of resources).
struct FoundResource {
  unsigned generation;  // of the table it came from
  UINT type;          // number, or 0 for a named type
  std::u16string type_name;
  UINT id;
  std::string bytes;  // built data (string blocks); empty when `data` points elsewhere
  // Points into an embedded file, or into this entry's own `bytes`.
  const void* data;
  DWORD size;
};

// A deque because adding at its end doesn't move existing entries. HRSRC values are addresses of
// entries, so a container that relocates them would break handles already given out.
std::deque<FoundResource>& found() {
  static std::deque<FoundResource> all;
  return all;
}

// Compares addresses without dereferencing h, so an unknown handle simply yields null. The
// generation isn't checked: a handle found under an earlier table still resolves.
const FoundResource* lookup(HRSRC h) {
  for (const FoundResource& r : found())
    if (reinterpret_cast<HRSRC>(const_cast<FoundResource*>(&r)) == h) return &r;
  return nullptr;
}

// Win32 keeps strings in blocks of sixteen: each a length word and that many
// characters, without terminators.
std::string string_block(UINT block) {
  std::string bytes;
  bool any = false;
  for (UINT i = 0; i < 16; ++i) {
    // Block numbers start at 1: block 3 with i = 5 gives string 37. The caller must keep 0 out, as
    // the unsigned subtraction would wrap.
    const platform::StringResource* s = platform::find_string_resource((block - 1) * 16 + i);
    std::u16string_view text = s && s->text ? std::u16string_view(s->text) : std::u16string_view();
    if (s) any = true;
    // A string that doesn't exist still takes its zero length word, so that later ones keep their
    // position. A block holding only "Hi" is 16 * 2 + 4 = 36 bytes.
    WORD length = static_cast<WORD>(text.size());
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(WCHAR));
  }
  // Empty means no string exists in the block, which differs from a block of empty strings (32
  // bytes).
  return any ? bytes : std::string();
}

bool same_name(const WCHAR* a, const WCHAR* b) {
  // Such a pointer holds a number, not an address, and must not be read as text.
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  return _wcsicmp(a, b) == 0;
}

}  // namespace

HRSRC FindResourceExW(HMODULE, LPCWSTR type, LPCWSTR name, WORD) {
  UINT id = 0, type_id = 0;
  if (!type || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!platform::resource_number(name, &id)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  bool numbered_type = platform::resource_number(type, &type_id);
  const platform::ResourceTable& table = platform::active_resources();
  unsigned generation = platform::resource_table_generation();
  // Finding the same resource again returns the same handle and adds no entry. Type 0 marks a
  // named type, which is then compared by its text without regard to case.
  for (const FoundResource& r : found())
    if (r.generation == generation && r.id == id &&
        (numbered_type ? r.type == type_id : (r.type == 0 && _wcsicmp(r.type_name.c_str(), type) == 0)))
      return reinterpret_cast<HRSRC>(const_cast<FoundResource*>(&r));

  FoundResource r{generation, numbered_type ? type_id : 0, numbered_type ? u"" : std::u16string(type), id, {}, nullptr, 0};
  const platform::EmbeddedFile* file = nullptr;
  if (numbered_type && type == RT_STRING) {
    r.bytes = id ? string_block(id) : std::string();
    if (r.bytes.empty()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
  } else if (numbered_type && type == RT_BITMAP) {
    const platform::BitmapResource* b = platform::find_bitmap_resource(id);
    // The caller gets the embedded image file's bytes as they are, with no conversion to a bitmap
    // layout.
    file = b ? platform::find_embedded_file(b->image) : nullptr;
    if (!file) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
  } else {
    for (const platform::DataResource& d : table.data)
      if (d.id == id && same_name(d.type, type)) file = platform::find_embedded_file(d.file);
    if (!file) {
      // Only an empty data table reports a missing type; otherwise the name is blamed.
      SetLastError(table.data.empty() ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
  }
  if (file) {
    r.data = file->data;
    r.size = static_cast<DWORD>(file->size);
  }
  FoundResource& kept = found().emplace_back(std::move(r));
  // Set only after the move into the deque, since moving a string may change where its characters
  // lie.
  if (!kept.data) {
    kept.data = kept.bytes.data();
    kept.size = static_cast<DWORD>(kept.bytes.size());
  }
  return reinterpret_cast<HRSRC>(&kept);
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  // The two functions take type and name in opposite order.
  return FindResourceExW(module, type, name, 0);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  const FoundResource* r = lookup(resource);
  if (!r) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  // The handle is the address of the bytes itself, which is why LockResource only casts. There is
  // nothing for the caller to free.
  return reinterpret_cast<HGLOBAL>(const_cast<void*>(r->data));
}

LPVOID LockResource(HGLOBAL data) { return reinterpret_cast<LPVOID>(data); }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  const FoundResource* r = lookup(resource);
  if (!r) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return r->size;
}

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int max) {
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const platform::StringResource* s = platform::find_string_resource(id);
  if (!s || !s->text) {
    if (max > 0) buffer[0] = 0;
    else *reinterpret_cast<const WCHAR**>(buffer) = nullptr;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  int length = static_cast<int>(wcslen(s->text));
  // With max 0, `buffer` is really the address of a string pointer. It receives the resource's own
  // text, which the caller must not change.
  if (max == 0) {
    *reinterpret_cast<const WCHAR**>(buffer) = s->text;
    return length;
  }
  // Has to come before the copy, where a negative count would turn into a huge size_t.
  if (max < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Leaves room for the terminator: 10 characters with max 8 copy 7 and return 7; max 1 gives an
  // empty string.
  int n = length < max - 1 ? length : max - 1;
  std::memcpy(buffer, s->text, static_cast<size_t>(n) * sizeof(WCHAR));
  buffer[n] = 0;
  return n;
}
