// Win32 registry calls over the per-user store file.
#include <platform/registry.h>
#include <platform/utf.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/handles.h"
#include "registry/reg_file.h"

using platform::reg::Loaded;
using platform::reg::Store;
using platform::reg::Value;

namespace {

// Serves the Win32 registry calls from a per-user text store. A call turns its HKEY into a full
// path with key_of or sub_path, then either reads a loaded store or edits the current document in
// a callback given to update_store, where `write` asks for the edit to be saved. An open handle
// holds a path and an access mask, not a pointer to a key, so it can outlive the key it names.
// Error codes pass through fail on their way to the caller.
struct OpenKey {
  std::u16string path;
  // Kept as the caller asked for it; the value and enumeration calls test its bits.
  REGSAM access;
};

platform::HandleTable<OpenKey>& open_keys() {
  // Built on first use, so a call made while other statics are still being constructed finds the
  // table ready.
  static platform::HandleTable<OpenKey> table(0x00A10000);
  return table;
}

LONG fail(LONG code) {
  // Callers may look at either the returned code or GetLastError. Success leaves the last error as
  // it was.
  SetLastError(DWORD(code));
  return code;
}

bool has_line_break(std::u16string_view s) {
  // The store is line-based text, so a name with a line break in it would spill into a line of its
  // own. Key paths and the names of values being set are both checked.
  return s.find(u'\n') != std::u16string_view::npos || s.find(u'\r') != std::u16string_view::npos;
}

// Root path of a predefined key, or of an open key.
const OpenKey* key_of(HKEY key) {
  // Predefined keys have no entry in the handle table. Being static, these two can be returned by
  // pointer like table entries, but they never expire, while a table entry lasts only until its
  // handle is closed.
  static const OpenKey classes_root{u"HKEY_CLASSES_ROOT", KEY_ALL_ACCESS};
  static const OpenKey current_user{u"HKEY_CURRENT_USER", KEY_ALL_ACCESS};
  if (key == HKEY_CLASSES_ROOT) return &classes_root;
  if (key == HKEY_CURRENT_USER) return &current_user;
  return open_keys().get(key);
}

// The full path of sub_key below key; empty components are dropped.
LONG sub_path(HKEY key, LPCWSTR sub_key, std::u16string* out) {
  // Nothing is written to *out before the handle and the name have passed their checks.
  const OpenKey* parent = key_of(key);
  if (!parent) return ERROR_INVALID_HANDLE;
  std::u16string_view sub = sub_key ? std::u16string_view(sub_key) : std::u16string_view();
  if (has_line_break(sub)) return ERROR_INVALID_PARAMETER;
  *out = parent->path;
  size_t i = 0;
  while (i < sub.size()) {
    size_t j = sub.find(u'\\', i);
    if (j == std::u16string_view::npos) j = sub.size();
    // Skipping empty components gives one spelling per key: "\Software\\App\" below
    // HKEY_CURRENT_USER becomes "HKEY_CURRENT_USER\Software\App". A null or empty sub_key yields
    // the parent's own path.
    if (j > i) {
      *out += u'\\';
      out->append(sub.substr(i, j - i));
    }
    i = j + 1;
  }
  return ERROR_SUCCESS;
}

// Relies on paths being a root name with components joined by backslashes, as sub_path builds
// them.
bool is_root(std::u16string_view path) { return path.find(u'\\') == std::u16string_view::npos; }

// A null name and an empty one both mean the key's default value.
std::u16string value_name(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

// Gives out a fresh table handle even when the path is a root, so the caller closes it like the
// others. *result is written only here, after the checks have succeeded.
LONG hand_out(std::u16string path, REGSAM access, PHKEY result) {
  *result = open_keys().add<HKEY>(std::make_unique<OpenKey>(OpenKey{std::move(path), access}));
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD, LPWSTR, DWORD, REGSAM access, const SECURITY_ATTRIBUTES*,
                     PHKEY result, LPDWORD disposition) {
  if (!result) return fail(ERROR_INVALID_PARAMETER);
  std::u16string path;
  if (LONG e = sub_path(key, sub_key, &path)) return fail(e);

  bool created = false;
  // Opening an existing key needs no update. Roots skip the lookup because they count as present
  // even in an empty store.
  if (!is_root(path) && !platform::reg::load_store()->doc.store().exists(path)) {
    LONG e = platform::reg::update_store([&](Loaded& current, bool& write) {
      // Asked again on the document being updated, since the key may have appeared after the first
      // look; in that case it is reported as opened, not created.
      if (current.doc.store().exists(path)) return ERROR_SUCCESS;
      created = true;
      // A file that could not be read stays as it is until a value is written.
      write = current.doc.create(path) && current.healthy;
      return ERROR_SUCCESS;
    });
    if (e) return fail(e);
  }
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return hand_out(std::move(path), access, result);
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD, REGSAM access, PHKEY result) {
  if (!result) return fail(ERROR_INVALID_PARAMETER);
  std::u16string path;
  if (LONG e = sub_path(key, sub_key, &path)) return fail(e);
  if (!is_root(path) && !platform::reg::load_store()->doc.store().exists(path)) return fail(ERROR_FILE_NOT_FOUND);
  return hand_out(std::move(path), access, result);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  const OpenKey* k = key_of(key);
  if (!k) return fail(ERROR_INVALID_HANDLE);
  if (data && !size) return fail(ERROR_INVALID_PARAMETER);
  if (!(k->access & KEY_QUERY_VALUE)) return fail(ERROR_ACCESS_DENIED);
  // Held in a local because v points into this store until the bytes have been copied.
  const auto loaded = platform::reg::load_store();
  const Value* v = loaded->doc.store().value(k->path, value_name(name));
  if (!v) return fail(ERROR_FILE_NOT_FOUND);
  if (type) *type = v->type;
  // Without a size pointer the call only tests for the value and reports its type.
  if (!size) return ERROR_SUCCESS;
  const DWORD needed = DWORD(v->data.size());
  if (data) {
    // For a 4-byte value and a 2-byte buffer, *size becomes 4 and no data is copied. With a null
    // buffer the same size comes back with success, so a caller can ask first and allocate after.
    if (*size < needed) {
      *size = needed;
      return fail(ERROR_MORE_DATA);
    }
    if (needed) memcpy(data, v->data.data(), needed);
  }
  *size = needed;
  return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  const OpenKey* k = key_of(key);
  if (!k) return fail(ERROR_INVALID_HANDLE);
  if (!data && size) return fail(ERROR_NOACCESS);
  if (!(k->access & KEY_SET_VALUE)) return fail(ERROR_ACCESS_DENIED);
  if (is_root(k->path)) return fail(ERROR_ACCESS_DENIED);  // roots hold keys only
  Value v{value_name(name), type, std::vector<uint8_t>(data, data + size)};
  if (has_line_break(v.name)) return fail(ERROR_INVALID_PARAMETER);
  // Copied because k belongs to the handle table; the update then doesn't depend on the handle
  // staying open.
  const std::u16string path = k->path;
  LONG e = platform::reg::update_store([&](Loaded& current, bool& write) {
    // A set that leaves the text as it was asks for no write.
    write = current.doc.set_value(path, std::move(v));
    return ERROR_SUCCESS;
  });
  return e ? fail(e) : ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  const OpenKey* k = key_of(key);
  if (!k) return fail(ERROR_INVALID_HANDLE);
  if (!(k->access & KEY_SET_VALUE)) return fail(ERROR_ACCESS_DENIED);
  const std::u16string path = k->path;
  const std::u16string n = value_name(name);
  LONG e = platform::reg::update_store([&](Loaded& current, bool& write) {
    if (!current.doc.delete_value(path, n)) return ERROR_FILE_NOT_FOUND;
    write = true;
    return ERROR_SUCCESS;
  });
  return e ? fail(e) : ERROR_SUCCESS;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR sub_key) {
  if (!sub_key) return fail(ERROR_INVALID_PARAMETER);
  std::u16string path;
  if (LONG e = sub_path(key, sub_key, &path)) return fail(e);
  if (is_root(path)) return fail(ERROR_ACCESS_DENIED);
  LONG e = platform::reg::update_store([&](Loaded& current, bool& write) {
    if (!current.doc.store().exists(path)) return ERROR_FILE_NOT_FOUND;
    // Children count whether written or only implied by deeper keys. Such a key has to go through
    // RegDeleteTreeW.
    if (!current.doc.store().subkeys(path).empty()) return ERROR_ACCESS_DENIED;
    current.doc.delete_tree(path);
    write = true;
    return ERROR_SUCCESS;
  });
  return e ? fail(e) : ERROR_SUCCESS;
}

LONG RegDeleteTreeW(HKEY key, LPCWSTR sub_key) {
  std::u16string path;
  if (LONG e = sub_path(key, sub_key, &path)) return fail(e);
  // A null sub_key empties the open key but leaves the key itself in place.
  const bool keep_key = !sub_key;
  if (is_root(path)) return fail(ERROR_ACCESS_DENIED);
  LONG e = platform::reg::update_store([&](Loaded& current, bool& write) {
    if (!current.doc.store().exists(path)) return ERROR_FILE_NOT_FOUND;
    // subkeys returns its own list of names, so deleting during the loop doesn't disturb it.
    for (const auto& child : current.doc.store().subkeys(path)) current.doc.delete_tree(path + u"\\" + child);
    if (keep_key) {
      if (const auto* k = current.doc.store().find(path)) {
        // Names are collected first because delete_value changes the very list that k->values
        // refers to.
        std::vector<std::u16string> names;
        for (const auto& v : k->values) names.push_back(v.name);
        for (const auto& n : names) current.doc.delete_value(path, n);
      }
    } else {
      current.doc.delete_tree(path);
    }
    write = true;
    return ERROR_SUCCESS;
  });
  return e ? fail(e) : ERROR_SUCCESS;
}

namespace {
// Copies a name with its terminator into a buffer of *chars characters.
LONG copy_name(const std::u16string& s, LPWSTR buffer, LPDWORD chars) {
  if (!buffer || !chars) return ERROR_INVALID_PARAMETER;
  // The capacity must include the terminator, but the count handed back doesn't: "Path" needs
  // *chars of at least 5 and returns 4. As *chars is overwritten, a caller in a loop must set it
  // again before each call.
  if (*chars < s.size() + 1) {
    *chars = DWORD(s.size());
    return ERROR_MORE_DATA;
  }
  std::copy(s.begin(), s.end(), buffer);
  buffer[s.size()] = 0;
  *chars = DWORD(s.size());
  return ERROR_SUCCESS;
}
}  // namespace

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_chars, LPDWORD, LPWSTR class_name,
                   LPDWORD class_chars, FILETIME* last_write) {
  const OpenKey* k = key_of(key);
  if (!k) return fail(ERROR_INVALID_HANDLE);
  if (!(k->access & KEY_ENUMERATE_SUB_KEYS)) return fail(ERROR_ACCESS_DENIED);
  // The sorted list is built anew on each call, so adding or deleting keys between calls shifts
  // what an index means.
  const auto names = platform::reg::load_store()->doc.store().subkeys(k->path);
  if (index >= names.size()) return fail(ERROR_NO_MORE_ITEMS);
  if (LONG e = copy_name(names[index], name, name_chars)) return fail(e);
  // Keys here carry no class and no time stamp, so both come back empty or zero.
  if (class_name && class_chars && *class_chars) class_name[0] = 0;
  if (class_chars) *class_chars = 0;
  if (last_write) *last_write = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_chars, LPDWORD, LPDWORD type, LPBYTE data,
                   LPDWORD data_size) {
  const OpenKey* k = key_of(key);
  if (!k) return fail(ERROR_INVALID_HANDLE);
  if (!(k->access & KEY_QUERY_VALUE)) return fail(ERROR_ACCESS_DENIED);
  if (data && !data_size) return fail(ERROR_INVALID_PARAMETER);
  const auto loaded = platform::reg::load_store();
  const auto* found = loaded->doc.store().find(k->path);
  // A key without an entry of its own is treated like one without values.
  if (!found || index >= found->values.size()) return fail(ERROR_NO_MORE_ITEMS);
  const Value& v = found->values[index];
  // The name goes first: if its buffer is too short, type and data are left untouched.
  if (LONG e = copy_name(v.name, name, name_chars)) return fail(e);
  if (type) *type = v.type;
  if (data_size) {
    const DWORD needed = DWORD(v.data.size());
    if (data && *data_size < needed) {
      *data_size = needed;
      return fail(ERROR_MORE_DATA);
    }
    if (data && needed) memcpy(data, v.data.data(), needed);
    *data_size = needed;
  }
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  // Predefined keys aren't in the table, so closing them succeeds without effect and they stay
  // usable.
  if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  return open_keys().remove(key) ? ERROR_SUCCESS : fail(ERROR_INVALID_HANDLE);
}
