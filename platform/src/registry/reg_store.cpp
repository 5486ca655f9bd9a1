#include "registry/reg_store.h"

#include <platform/registry.h>
#include <platform/utf.h>

#include <algorithm>
#include <cstdio>

namespace platform::reg {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

char16_t fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// "a\b" is below "A": the prefix compares as a name and a separator follows.
bool is_below(std::u16string_view path, std::u16string_view ancestor) {
  return path.size() > ancestor.size() && path[ancestor.size()] == u'\\' &&
         same_name(path.substr(0, ancestor.size()), ancestor);
}

// ---- parsing ----

struct Parser {
  std::string* error;
  size_t line_no = 0;

  bool fail(const std::string& what) {
    if (error) *error = "line " + std::to_string(line_no) + ": " + what;
    return false;
  }
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A quoted text with \\ and \" escapes, starting at s[0] == '"'. Consumes it
// from s; nothing when it does not close.
std::optional<std::string> take_quoted(std::string_view& s) {
  if (s.empty() || s[0] != '"') return std::nullopt;
  std::string out;
  size_t i = 1;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
      out += s[++i];
    } else if (c == '"') {
      s.remove_prefix(i + 1);
      return out;
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> parse_hex_bytes(std::string_view s) {
  std::vector<uint8_t> bytes;
  s = trim(s);
  if (s.empty()) return bytes;
  size_t i = 0;
  for (;;) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    int v = 0;
    while (i < s.size() && hex_digit(s[i]) >= 0 && i - start < 2) v = v * 16 + hex_digit(s[i++]);
    if (i == start) return std::nullopt;
    bytes.push_back(uint8_t(v));
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i == s.size()) return bytes;
    if (s[i] != ',') return std::nullopt;
    ++i;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i == s.size()) return bytes;  // a trailing comma
  }
}

std::vector<uint8_t> utf16le_with_terminator(std::u16string_view s) {
  std::vector<uint8_t> out;
  out.reserve(2 * s.size() + 2);
  for (char16_t c : s) {
    out.push_back(uint8_t(c & 0xFF));
    out.push_back(uint8_t(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

// One value line. Sets *erase when the line deletes the value ("name"=-).
bool parse_value_line(Parser& p, std::string_view line, Value& v, bool* erase) {
  *erase = false;
  if (line[0] == '@') {
    line.remove_prefix(1);
  } else {
    auto name = take_quoted(line);
    if (!name) return p.fail("value name does not close");
    v.name = to_utf16(*name);
  }
  line = trim(line);
  if (line.empty() || line[0] != '=') return p.fail("expected '='");
  line = trim(line.substr(1));
  if (line == "-") {
    *erase = true;
    return true;
  }
  if (!line.empty() && line[0] == '"') {
    auto text = take_quoted(line);
    if (!text || !trim(line).empty()) return p.fail("bad string value");
    v.type = REG_SZ;
    v.data = utf16le_with_terminator(to_utf16(*text));
    return true;
  }
  if (line.substr(0, 6) == "dword:") {
    std::string_view digits = trim(line.substr(6));
    if (digits.empty() || digits.size() > 8) return p.fail("bad dword");
    uint32_t n = 0;
    for (char c : digits) {
      if (hex_digit(c) < 0) return p.fail("bad dword");
      n = n * 16 + uint32_t(hex_digit(c));
    }
    v.type = REG_DWORD;
    v.data = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    return true;
  }
  if (line.substr(0, 4) == "hex:") {
    v.type = REG_BINARY;
    line.remove_prefix(4);
  } else if (line.substr(0, 4) == "hex(") {
    size_t close = line.find(')');
    if (close == std::string_view::npos || close == 4 || close > 12 || line.substr(close, 2) != "):")
      return p.fail("bad hex type");
    uint32_t t = 0;
    for (char c : line.substr(4, close - 4)) {
      if (hex_digit(c) < 0) return p.fail("bad hex type");
      t = t * 16 + uint32_t(hex_digit(c));
    }
    v.type = t;
    line.remove_prefix(close + 2);
  } else {
    return p.fail("unknown value form");
  }
  auto bytes = parse_hex_bytes(line);
  if (!bytes) return p.fail("bad hex bytes");
  v.data = std::move(*bytes);
  return true;
}

// Key path of a block line, with empty components dropped.
std::optional<std::u16string> parse_key_path(std::string_view inner) {
  std::u16string path;
  std::u16string all = to_utf16(inner);
  size_t i = 0;
  while (i <= all.size()) {
    size_t j = all.find(u'\\', i);
    if (j == std::u16string::npos) j = all.size();
    if (j > i) {
      if (!path.empty()) path += u'\\';
      path.append(all, i, j - i);
    }
    i = j + 1;
  }
  if (path.empty()) return std::nullopt;
  return path;
}

// ---- formatting ----

void append_escaped(std::string& out, std::u16string_view s) {
  out += '"';
  for (char c : to_utf8(s)) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

void append_hex(std::string& out, const std::vector<uint8_t>& data, size_t line_start) {
  static const char digits[] = "0123456789abcdef";
  for (size_t i = 0; i < data.size(); ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
    if (i + 1 < data.size()) {
      out += ',';
      if (out.size() - line_start > 76) {
        out += "\\\n  ";
        line_start = out.size() - 2;
      }
    }
  }
}

}  // namespace

bool same_name(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool Store::exists(std::u16string_view path) const {
  for (const Key& k : keys_)
    if (same_name(k.path, path) || is_below(k.path, path)) return true;
  return false;
}

const Key* Store::find(std::u16string_view path) const {
  for (const Key& k : keys_)
    if (same_name(k.path, path)) return &k;
  return nullptr;
}

Key* Store::find_mutable(std::u16string_view path) { return const_cast<Key*>(find(path)); }

Key& Store::create(std::u16string_view path) {
  if (Key* k = find_mutable(path)) return *k;
  keys_.push_back(Key{std::u16string(path), {}});
  return keys_.back();
}

const Value* Store::value(std::u16string_view path, std::u16string_view name) const {
  const Key* k = find(path);
  if (!k) return nullptr;
  for (const Value& v : k->values)
    if (same_name(v.name, name)) return &v;
  return nullptr;
}

void Store::set_value(std::u16string_view path, Value v) {
  Key& k = create(path);
  for (Value& old : k.values) {
    if (same_name(old.name, v.name)) {
      old.type = v.type;
      old.data = std::move(v.data);
      return;
    }
  }
  k.values.push_back(std::move(v));
}

bool Store::delete_value(std::u16string_view path, std::u16string_view name) {
  Key* k = find_mutable(path);
  if (!k) return false;
  for (size_t i = 0; i < k->values.size(); ++i) {
    if (same_name(k->values[i].name, name)) {
      k->values.erase(k->values.begin() + long(i));
      return true;
    }
  }
  return false;
}

void Store::delete_tree(std::u16string_view path) {
  // The key above stays, even when it existed only through this one.
  const size_t cut = path.rfind(u'\\');
  const std::u16string parent(path.substr(0, cut == std::u16string_view::npos ? 0 : cut));
  const bool keep_parent = parent.find(u'\\') != std::u16string::npos && exists(parent);
  std::erase_if(keys_, [&](const Key& k) { return same_name(k.path, path) || is_below(k.path, path); });
  if (keep_parent && !exists(parent)) create(parent);
}

std::vector<std::u16string> Store::subkeys(std::u16string_view path) const {
  std::vector<std::u16string> names;
  for (const Key& k : keys_) {
    if (!is_below(k.path, path)) continue;
    std::u16string_view rest = std::u16string_view(k.path).substr(path.size() + 1);
    std::u16string_view name = rest.substr(0, rest.find(u'\\'));
    bool seen = false;
    for (const auto& n : names) seen = seen || same_name(n, name);
    if (!seen) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return fold(x) < fold(y); });
  });
  return names;
}

std::optional<Store> parse_store(std::string_view raw, std::string* error) {
  std::string text;
  if (raw.size() >= 2 && uint8_t(raw[0]) == 0xFF && uint8_t(raw[1]) == 0xFE) {
    std::u16string wide;
    for (size_t i = 2; i + 1 < raw.size(); i += 2) wide += char16_t(uint8_t(raw[i]) | (uint8_t(raw[i + 1]) << 8));
    text = to_utf8(wide);
  } else {
    if (raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    text = std::string(raw);
  }

  Parser p{error};
  Store store;
  bool have_header = false;
  std::optional<std::u16string> key;  // current block; none after a deleted key
  bool in_block = false;
  std::string_view rest = text;
  while (!rest.empty()) {
    // One logical line: a line ending in "\" continues on the next.
    std::string line;
    for (;;) {
      size_t nl = rest.find('\n');
      std::string_view part = rest.substr(0, nl);
      rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
      ++p.line_no;
      std::string_view t = trim(part);
      bool continues = !t.empty() && t.back() == '\\' && !rest.empty() &&
                       (!line.empty() || (t.front() != '[' && t.front() != ';'));
      if (continues) {
        line.append(t.substr(0, t.size() - 1));
        continue;
      }
      line.append(t);
      break;
    }
    if (line.empty()) continue;
    if (!have_header) {
      if (line != kHeader) return p.fail("not a registry file"), std::nullopt;
      have_header = true;
      continue;
    }
    if (line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']') return p.fail("key line does not close"), std::nullopt;
      std::string_view inner = std::string_view(line).substr(1, line.size() - 2);
      bool erase = !inner.empty() && inner[0] == '-';
      if (erase) inner.remove_prefix(1);
      auto path = parse_key_path(inner);
      if (!path) return p.fail("empty key name"), std::nullopt;
      in_block = true;
      if (erase) {
        store.delete_tree(*path);
        key.reset();
      } else {
        store.create(*path);
        key = *path;
      }
      continue;
    }
    if (line[0] != '"' && line[0] != '@') return p.fail("unexpected text"), std::nullopt;
    if (!in_block) return p.fail("value outside a key"), std::nullopt;
    Value v;
    bool erase = false;
    if (!parse_value_line(p, line, v, &erase)) return std::nullopt;
    if (!key) continue;  // values under a deleted key are ignored, as on import
    if (erase)
      store.delete_value(*key, v.name);
    else
      store.set_value(*key, std::move(v));
  }
  // Without a header the file held blank lines only: an empty store.
  return store;
}

std::string format_store(const Store& store) {
  std::string out(kHeader);
  out += "\n\n";
  for (const Key& k : store.keys()) {
    out += '[';
    out += to_utf8(k.path);
    out += "]\n";
    for (const Value& v : k.values) {
      size_t line_start = out.size();
      if (v.name.empty())
        out += '@';
      else
        append_escaped(out, v.name);
      out += '=';
      if (v.type == REG_DWORD && v.data.size() == 4) {
        char buf[16];
        uint32_t n = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (uint32_t(v.data[3]) << 24);
        snprintf(buf, sizeof buf, "dword:%08x", n);
        out += buf;
      } else {
        if (v.type == REG_BINARY) {
          out += "hex:";
        } else {
          char buf[24];
          snprintf(buf, sizeof buf, "hex(%x):", v.type);
          out += buf;
        }
        append_hex(out, v.data, line_start);
      }
      out += '\n';
    }
    out += '\n';
  }
  return out;
}

}  // namespace platform::reg
