/*
 * Runs registry scripts that add or remove keys and values. A script has its %NAME% placeholders
 * replaced, is split into tokens, and is parsed into a tree of Root, Key and Value before the
 * registry is touched. register_key or unregister_key then walks that tree recursively, passing
 * each opened key as the parent of its children. update_registry_from_resource feeds this path
 * from a REGISTRY resource. The first registry error stops the run, and changes made before it
 * remain.
 */
#include <platform/atl_helpers.h>
#include <platform/atl_registrar.h>
#include <platform/files.h>
#include <platform/registry.h>
#include <platform/resources.h>
#include <platform/strings.h>
#include <platform/utf.h>

#include <memory>

namespace platform {
namespace {

enum class Flag { none, no_remove, force_remove, remove };

struct Value {
  std::u16string name;  // empty: the key's default value
  DWORD type = REG_SZ;
  std::string bytes;
};

struct Key {
  Flag flag = Flag::none;
  std::u16string name;
  std::vector<Value> values;  // the default value first when given
  std::vector<Key> keys;
};

struct Root {
  HKEY hkey;
  std::vector<Key> keys;
};

bool same(std::u16string_view a, std::u16string_view b) {
  // The sizes are compared first because a view need not end in a null; the comparison then stays
  // within both.
  return a.size() == b.size() && _wcsnicmp(a.data(), b.data(), a.size()) == 0;
}

// "%%" gives one percent sign. A percent sign without a partner, or an unknown name, sets *ok to
// false; success does not set it, so the caller must start it as true. Inserted text is not
// scanned again for placeholders.
std::u16string replace(std::u16string_view text, const RegistrarReplacements& map, bool* ok) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') {
      out.push_back(text[i]);
      continue;
    }
    size_t end = text.find(u'%', i + 1);
    if (end == std::u16string_view::npos) {
      *ok = false;
      return out;
    }
    std::u16string_view name = text.substr(i + 1, end - i - 1);
    if (name.empty()) {
      out.push_back(u'%');
    } else {
      bool found = false;
      // Names match without regard to case and the first match wins, so earlier entries take
      // precedence over later duplicates.
      for (const auto& [k, v] : map)
        if (same(k, name)) {
          out += v;
          found = true;
          break;
        }
      if (!found) {
        *ok = false;
        return out;
      }
    }
    i = end;
  }
  return out;
}

struct Token {
  std::u16string text;
  // Tells a quoted '{' or 'val' apart from the syntax: a quoted token is plain text to the parser.
  bool quoted = false;
};

// Unquoted tokens end only at white space, so braces and '=' must stand apart: "a={" is one token.
// Inside quotes, two quote marks stand for one, so 'it''s' gives it's. A quote left open fails the
// script.
bool tokenize(const std::u16string& s, std::vector<Token>* out) {
  size_t i = 0;
  while (i < s.size()) {
    WCHAR c = s[i];
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
      ++i;
    } else if (c == u'\'') {
      Token t{u"", true};
      ++i;
      for (;;) {
        if (i >= s.size()) return false;
        if (s[i] == u'\'') {
          if (i + 1 < s.size() && s[i + 1] == u'\'') {
            t.text.push_back(u'\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t.text.push_back(s[i++]);
      }
      out->push_back(std::move(t));
    } else {
      Token t;
      while (i < s.size() && s[i] != u' ' && s[i] != u'\t' && s[i] != u'\r' && s[i] != u'\n') t.text.push_back(s[i++]);
      out->push_back(std::move(t));
    }
  }
  return true;
}

// Recursive descent over the tokens, with pos_ as the shared read position. A false result means
// the script is malformed, and it passes straight up through script.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  bool script(std::vector<Root>* roots) {
    while (pos_ < t_.size()) {
      Root root;
      if (!root_key(next().text, &root.hkey)) return false;
      if (!block(&root.keys)) return false;
      roots->push_back(std::move(root));
    }
    return true;
  }

 private:
  static bool root_key(const std::u16string& w, HKEY* out) {
    if (same(w, u"HKCR") || same(w, u"HKEY_CLASSES_ROOT")) *out = HKEY_CLASSES_ROOT;
    else if (same(w, u"HKCU") || same(w, u"HKEY_CURRENT_USER")) *out = HKEY_CURRENT_USER;
    else return false;
    return true;
  }
  bool is(const char16_t* word) const { return pos_ < t_.size() && !t_[pos_].quoted && t_[pos_].text == word; }
  // Past the end this returns an empty token instead of reading outside t_. The references stay
  // valid because t_ does not change during parsing.
  const Token& next() {
    static const Token end;
    return pos_ < t_.size() ? t_[pos_++] : end;
  }

  // '{' entries '}'
  bool block(std::vector<Key>* keys, std::vector<Value>* values = nullptr) {
    if (!is(u"{")) return false;
    ++pos_;
    while (!is(u"}")) {
      // is() is false at the end of the tokens, so without this check an unclosed block would keep
      // the loop going.
      if (pos_ >= t_.size()) return false;
      if (!t_[pos_].quoted && same(t_[pos_].text, u"val")) {
        ++pos_;
        Value v;
        if (pos_ >= t_.size() || is(u"{") || is(u"}")) return false;
        v.name = next().text;
        if (!is(u"=")) return false;
        ++pos_;
        // values is null directly below a root, so a 'val' entry there is refused; it needs an
        // enclosing key.
        if (!value(&v) || !values) return false;
        values->push_back(std::move(v));
        continue;
      }
      Key k;
      if (!key(&k)) return false;
      keys->push_back(std::move(k));
    }
    ++pos_;
    return true;
  }

  bool key(Key* k) {
    // Precondition: pos_ is inside t_, which block checks before the call. Only an unquoted word
    // can be a flag, so a key named Delete has to be quoted.
    if (!t_[pos_].quoted) {
      if (same(t_[pos_].text, u"NoRemove")) k->flag = Flag::no_remove;
      else if (same(t_[pos_].text, u"ForceRemove")) k->flag = Flag::force_remove;
      else if (same(t_[pos_].text, u"Delete")) k->flag = Flag::remove;
      if (k->flag != Flag::none) ++pos_;
    }
    if (pos_ >= t_.size() || is(u"{") || is(u"}") || is(u"=")) return false;
    k->name = next().text;
    if (k->name.empty()) return false;
    if (is(u"=")) {
      ++pos_;
      Value v;
      if (!value(&v)) return false;
      k->values.push_back(std::move(v));
    }
    // The child block writes into this key's own lists, after the default value already stored
    // there.
    if (is(u"{")) return block(&k->keys, &k->values);
    return true;
  }

  bool value(Value* v) {
    const Token& kind = next();
    if (kind.quoted || pos_ >= t_.size()) return false;
    const Token& data = next();
    if (same(kind.text, u"s")) {
      v->type = REG_SZ;
      std::u16string text = data.text;
      // The stored bytes include the terminating null: "ab" takes (2 + 1) * 2 = 6 bytes.
      v->bytes.assign(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(WCHAR));
    } else if (same(kind.text, u"d")) {
      v->type = REG_DWORD;
      WCHAR* end = nullptr;
      // Base 0 lets the prefix choose the number base: "16" and "0x10" both give 16. Characters
      // left over after the number fail the script.
      DWORD n = static_cast<DWORD>(wcstoul(data.text.c_str(), &end, 0));
      if (data.text.empty() || (end && *end)) return false;
      v->bytes.assign(reinterpret_cast<const char*>(&n), sizeof n);
    } else if (same(kind.text, u"b")) {
      v->type = REG_BINARY;
      // Two hex digits make one byte, so "0A1F" becomes 0x0A, 0x1F, and an odd number of digits is
      // refused.
      if (data.text.size() % 2) return false;
      for (size_t i = 0; i < data.text.size(); i += 2) {
        std::u16string pair = data.text.substr(i, 2);
        WCHAR* end = nullptr;
        unsigned long b = wcstoul(pair.c_str(), &end, 16);
        if (end && *end) return false;
        v->bytes.push_back(static_cast<char>(b));
      }
    } else {
      return false;
    }
    return true;
  }

  std::vector<Token> t_;
  size_t pos_ = 0;
};

HRESULT win32(LONG e) { return e == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(e); }

HRESULT register_key(HKEY parent, const Key& k) {
  if (k.flag == Flag::remove) {
    LONG e = RegDeleteTreeW(parent, k.name.c_str());
    // A key that is already gone is the wanted result, so it counts as success.
    return e == ERROR_FILE_NOT_FOUND ? S_OK : win32(e);
  }
  // Deletes the old subtree first, so that nothing from an earlier registration survives in the
  // key created below.
  if (k.flag == Flag::force_remove) {
    LONG e = RegDeleteTreeW(parent, k.name.c_str());
    if (e != ERROR_SUCCESS && e != ERROR_FILE_NOT_FOUND) return win32(e);
  }
  HKEY h = nullptr;
  if (LONG e = RegCreateKeyExW(parent, k.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr))
    return win32(e);
  HRESULT hr = S_OK;
  for (const Value& v : k.values) {
    hr = win32(RegSetValueExW(h, v.name.empty() ? nullptr : v.name.c_str(), 0, v.type,
                              reinterpret_cast<const BYTE*>(v.bytes.data()), static_cast<DWORD>(v.bytes.size())));
    if (FAILED(hr)) break;
  }
  // Children are written only once all values of this key succeeded. Leaving the loops on failure,
  // rather than returning, makes sure h is closed.
  for (size_t i = 0; SUCCEEDED(hr) && i < k.keys.size(); ++i) hr = register_key(h, k.keys[i]);
  RegCloseKey(h);
  return hr;
}

// Whether `h` holds only what the script wrote into it.
bool only_scripted_values_left(HKEY h, const Key& k) {
  WCHAR name[16384];
  for (DWORD i = 0;; ++i) {
    // The call overwrites chars with the length of the name it found, so the capacity is set again
    // for each value.
    DWORD chars = 16384;
    LONG e = RegEnumValueW(h, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (e == ERROR_NO_MORE_ITEMS) return true;
    if (e != ERROR_SUCCESS) return false;
    bool scripted = false;
    // The default value is listed with an empty name and so matches a scripted Value whose name is
    // empty.
    for (const Value& v : k.values) scripted |= same(v.name, std::u16string_view(name, chars));
    if (!scripted) return false;
  }
}

bool has_subkeys(HKEY h) {
  WCHAR name[256];
  DWORD chars = 256;
  LONG e = RegEnumKeyExW(h, 0, name, &chars, nullptr, nullptr, nullptr, nullptr);
  // Any result other than "no more items" counts as having subkeys, so an error here keeps the
  // key.
  return e != ERROR_NO_MORE_ITEMS;
}

HRESULT unregister_key(HKEY parent, const Key& k) {
  // A key deleted during registration is not restored.
  if (k.flag == Flag::remove) return S_OK;
  if (k.flag == Flag::force_remove) {
    LONG e = RegDeleteTreeW(parent, k.name.c_str());
    return e == ERROR_FILE_NOT_FOUND ? S_OK : win32(e);
  }
  HKEY h = nullptr;
  LONG e = RegOpenKeyExW(parent, k.name.c_str(), 0, KEY_ALL_ACCESS, &h);
  if (e == ERROR_FILE_NOT_FOUND) return S_OK;
  if (e != ERROR_SUCCESS) return win32(e);
  HRESULT hr = S_OK;
  // Children go first, so that has_subkeys below sees only keys that the script did not remove.
  for (size_t i = 0; SUCCEEDED(hr) && i < k.keys.size(); ++i) hr = unregister_key(h, k.keys[i]);
  // A key goes only if nothing foreign is left in it. If the script wrote value A and something
  // else added B, the key stays with both values. NoRemove keeps the key itself, though its
  // children were still processed.
  bool remove = SUCCEEDED(hr) && k.flag != Flag::no_remove && !has_subkeys(h) && only_scripted_values_left(h, k);
  RegCloseKey(h);
  if (remove) hr = win32(RegDeleteKeyW(parent, k.name.c_str()));
  return hr;
}

}  // namespace

HRESULT run_registrar_script(std::u16string_view script, const RegistrarReplacements& replacements,
                             bool do_register) {
  bool ok = true;
  std::u16string text = replace(script, replacements, &ok);
  std::vector<Token> tokens;
  // Everything is checked before the first registry call, so a malformed script changes nothing.
  if (!ok || !tokenize(text, &tokens)) return DISP_E_EXCEPTION;
  std::vector<Root> roots;
  if (!Parser(std::move(tokens)).script(&roots)) return DISP_E_EXCEPTION;
  for (const Root& root : roots)
    for (const Key& k : root.keys) {
      HRESULT hr = do_register ? register_key(root.hkey, k) : unregister_key(root.hkey, k);
      if (FAILED(hr)) return hr;
    }
  return S_OK;
}

HRESULT update_registry_from_resource(UINT id, bool do_register, const _ATL_REGMAP_ENTRY* entries) {
  HMODULE module = module_instance();
  HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), u"REGISTRY");
  if (!res) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
  auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, res)));
  std::u16string script = to_utf16(std::string_view(bytes, SizeofResource(module, res)));
  WCHAR path[MAX_PATH];
  DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  // MODULE comes first in the list, and replace takes the first match, so an entry of the same
  // name cannot override it.
  RegistrarReplacements map = {{u"MODULE", std::u16string(path, n)}};
  // The caller's array ends at a null szKey and may itself be null; a null szData is replaced by
  // empty text.
  for (const _ATL_REGMAP_ENTRY* e = entries; e && e->szKey; ++e) map.emplace_back(e->szKey, e->szData ? e->szData : u"");
  return run_registrar_script(script, map, do_register);
}

}  // namespace platform
