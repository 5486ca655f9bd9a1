/*
 * Reads and edits a registry text file without disturbing what an edit does not touch.
 * Document::parse checks the encoding, cuts the text into logical lines and replays them in order
 * into a Store, the lookup view of keys and values. Edits change the lines and the Store together,
 * or change the lines and replay them, and text() joins the lines again. The two are tied by the
 * line index kept in each value and by the block end kept in each key, so code that inserts or
 * removes a line must shift those numbers or replay.
 */
#include "registry/reg_store.h"

#include <platform/registry.h>
#include <platform/utf.h>

#include <algorithm>
#include <cstdio>

namespace platform::reg {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
// Accepted when reading; a header written here is always kHeader.
constexpr std::string_view kOldHeader = "REGEDIT4";

// Folds ASCII letters only, so other letters match by exact code unit. same_name, FoldHash and the
// sort in subkeys share it and must go on agreeing.
char16_t fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// "a\b" is below "A": the prefix compares as a name and a separator follows.
bool is_below(std::u16string_view path, std::u16string_view ancestor) {
  // The size test comes first because it makes the index after it valid. "AB\C" is not below "A":
  // the character at index 1 is B, not a separator.
  return path.size() > ancestor.size() && path[ancestor.size()] == u'\\' &&
         same_name(path.substr(0, ancestor.size()), ancestor);
}

// ---- reading one line ----

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Line ends count as blanks here, so callers may pass a physical line with its "\r\n" still on.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Gives -1 for anything but a hex digit, which callers use as the end-of-digits test.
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
  for (size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    // A backslash before any other character stands for itself, so a hand-written "C:\dir" reads
    // as it looks.
    if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
      out += s[++i];
    } else if (c == '"') {
      // s moves past the closing quote only on success; when the text does not close, the caller's
      // view is unchanged.
      s.remove_prefix(i + 1);
      return out;
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

// What is left after a value's data: nothing, or a comment.
bool only_comment(std::string_view rest, std::string_view* comment) {
  std::string_view t = trim(rest);
  if (t.empty()) return true;
  if (t[0] != ';') return false;
  *comment = rest.substr(0, rest.find_last_not_of(" \t\r\n") + 1);
  return true;
}

// Comma-separated bytes of one or two digits, with blanks allowed around them. Empty text is zero
// bytes, and "1,02," gives 01 02. "01,,02" fails for its empty item, and "123" fails because a
// comma must follow the second digit.
std::optional<std::vector<uint8_t>> parse_hex_bytes(std::string_view s) {
  std::vector<uint8_t> bytes;
  s = trim(s);
  if (s.empty()) return bytes;
  bytes.reserve(s.size() / 3 + 1);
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

// Low byte first whatever the host's order, and the terminating zero is part of the data: "A"
// becomes 41 00 00 00.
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

// Unread lines have no effect on the keys and values but stay in the document, so saving does not
// lose them.
enum class Kind { Blank, Comment, Header, Key, KeyDelete, Value, ValueDelete, Unread };

// The comment is a view into the content given to read_line, so it is good only while that text,
// or the scratch string behind it, is unchanged.
struct Line {
  Kind kind = Kind::Unread;
  std::u16string path;         // Key, KeyDelete
  Value value;                 // Value, ValueDelete (its name)
  std::string_view comment;    // after a value's data, with the blanks before it
};

// The data after "name"=; false when it is not in the format.
bool parse_data(std::string_view s, Line& out) {
  Value& v = out.value;
  s = trim(s);
  // Only a bare "-" deletes; with a comment after it the line is not in the format.
  if (s == "-") {
    out.kind = Kind::ValueDelete;
    return true;
  }
  out.kind = Kind::Value;
  if (!s.empty() && s[0] == '"') {
    auto text = take_quoted(s);
    if (!text || !only_comment(s, &out.comment)) return false;
    v.type = REG_SZ;
    v.data = utf16le_with_terminator(to_utf16(*text));
    return true;
  }
  if (s.substr(0, 6) == "dword:") {
    std::string_view digits = s.substr(6);
    while (!digits.empty() && (digits[0] == ' ' || digits[0] == '\t')) digits.remove_prefix(1);
    size_t n_digits = 0;
    uint32_t n = 0;
    while (n_digits < digits.size() && hex_digit(digits[n_digits]) >= 0)
      n = n * 16 + uint32_t(hex_digit(digits[n_digits++]));
    // More than eight digits would have wrapped n, and the count rejects them here. "dword:1f"
    // gives n = 31, stored as 1f 00 00 00.
    if (n_digits == 0 || n_digits > 8 || !only_comment(digits.substr(n_digits), &out.comment)) return false;
    v.type = REG_DWORD;
    v.data = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    return true;
  }
  if (s.substr(0, 4) == "hex:") {
    v.type = REG_BINARY;
    s.remove_prefix(4);
  } else if (s.substr(0, 4) == "hex(") {
    size_t close = s.find(')');
    // The closing bracket may be at index 5 to 12, which means one to eight digits, so the type
    // fits in 32 bits. In "hex(7):" it is at index 5 and the type is 7.
    if (close == std::string_view::npos || close == 4 || close > 12 || s.substr(close, 2) != "):") return false;
    uint32_t t = 0;
    for (char c : s.substr(4, close - 4)) {
      if (hex_digit(c) < 0) return false;
      t = t * 16 + uint32_t(hex_digit(c));
    }
    v.type = t;
    s.remove_prefix(close + 2);
  } else {
    return false;
  }
  // Hex data holds no semicolon, so the first one starts a comment. The blanks before it go with
  // the comment, which lets a rewritten line keep its spacing.
  size_t semi = s.find(';');
  if (semi != std::string_view::npos) {
    while (semi > 0 && (s[semi - 1] == ' ' || s[semi - 1] == '\t')) --semi;
    out.comment = s.substr(semi);
    s = s.substr(0, semi);
  }
  auto bytes = parse_hex_bytes(s);
  if (!bytes) return false;
  v.data = std::move(*bytes);
  return true;
}

// Key path of a block line, with empty components dropped.
std::optional<std::u16string> parse_key_path(std::string_view inner) {
  std::u16string path;
  std::u16string all = to_utf16(inner);
  size_t i = 0;
  // Only non-empty pieces are appended, so "A\\B\" becomes "A\B". The last piece sets i past the
  // size, which ends the loop.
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

// One logical line, its continuations already joined and its blanks trimmed.
Line read_line(std::string_view s) {
  // Starts as Unread, so each early return below, and a line that starts with none of the known
  // characters, reports a line that is not understood.
  Line out;
  if (s.empty()) {
    out.kind = Kind::Blank;
  } else if (s == kHeader || s == kOldHeader) {
    out.kind = Kind::Header;
  } else if (s[0] == ';') {
    out.kind = Kind::Comment;
  } else if (s[0] == '[') {
    // The bracket must be the last character, so a key line with a comment after it is unread.
    if (s.back() != ']') return out;
    std::string_view inner = s.substr(1, s.size() - 2);
    bool erase = !inner.empty() && inner[0] == '-';
    if (erase) inner.remove_prefix(1);
    auto path = parse_key_path(inner);
    if (!path) return out;
    out.kind = erase ? Kind::KeyDelete : Kind::Key;
    out.path = std::move(*path);
  } else if (s[0] == '"' || s[0] == '@') {
    std::string_view rest = s;
    // "@" leaves the name empty, which is how the unnamed value is stored; format_value turns an
    // empty name back into "@".
    if (rest[0] == '@') {
      rest.remove_prefix(1);
    } else {
      auto name = take_quoted(rest);
      if (!name) return out;
      out.value.name = to_utf16(*name);
    }
    rest = trim(rest);
    if (rest.empty() || rest[0] != '=') return out;
    // parse_data may have set the kind to Value before it failed, so it is put back.
    if (!parse_data(rest.substr(1), out)) out.kind = Kind::Unread;
  }
  return out;
}

// A value line whose data is hex may go on over the next lines, each ending
// in "\" but the last.
bool starts_hex_value(std::string_view s) {
  // Tested on the first physical line alone. Without it a comment or a quoted text that ends in a
  // backslash would swallow the line below.
  if (s.empty()) return false;
  if (s[0] == '@') {
    s.remove_prefix(1);
  } else if (!take_quoted(s)) {
    return false;
  }
  s = trim(s);
  if (s.empty() || s[0] != '=') return false;
  // Three letters cover both "hex:" and "hex(".
  return trim(s.substr(1)).substr(0, 3) == "hex";
}

// The content of a stored logical line: its physical lines trimmed, the
// continuation marks dropped. A single line is a view of the text itself.
std::string_view logical_content(std::string_view raw, std::string& scratch) {
  size_t nl = raw.find('\n');
  // The result views raw or scratch, so it ends with the next call that uses the same scratch or
  // with a change to the stored line.
  if (nl == std::string_view::npos || nl + 1 == raw.size()) return trim(raw);
  scratch.clear();
  while (!raw.empty()) {
    nl = raw.find('\n');
    std::string_view t = trim(raw.substr(0, nl));
    raw = nl == std::string_view::npos ? std::string_view() : raw.substr(nl + 1);
    // The mark is dropped only when another physical line follows. A backslash on the last one
    // stays and makes the hex data unreadable.
    if (!raw.empty() && !t.empty() && t.back() == '\\') t.remove_suffix(1);
    scratch.append(t);
  }
  return scratch;
}

// Empty for a last line that has no line end, so a rewrite in place does not add one.
std::string_view line_end(std::string_view raw) {
  if (raw.size() >= 2 && raw.substr(raw.size() - 2) == "\r\n") return "\r\n";
  if (!raw.empty() && raw.back() == '\n') return "\n";
  return "";
}

// ---- writing ----

void append_escaped(std::string& out, std::string_view utf8) {
  // Escapes the same two characters that take_quoted undoes.
  out += '"';
  for (char c : utf8) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

// line_start is the offset in out where the current physical line begins, and it is what the width
// is measured from.
void append_hex(std::string& out, const std::vector<uint8_t>& data, size_t line_start, std::string_view eol) {
  static const char digits[] = "0123456789abcdef";
  for (size_t i = 0; i < data.size(); ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
    if (i + 1 < data.size()) {
      out += ',';
      // Breaks only after a comma with a byte still to come, so the last line never ends in a
      // backslash. After "@=hex:" (6 characters, 3 more per byte) the break follows byte 24, at
      // 78. Lines that go on start with two blanks and break after byte 25, at 77.
      if (out.size() - line_start > 76) {
        out += '\\';
        out += eol;
        out += "  ";
        line_start = out.size() - 2;
      }
    }
  }
}

// UTF-16LE bytes with one terminating zero and no other, nothing a line
// cannot hold: the text between the quotes; nothing otherwise.
std::optional<std::string> readable_text(const std::vector<uint8_t>& data) {
  if (data.size() < 2 || data.size() % 2 || data[data.size() - 1] || data[data.size() - 2]) return std::nullopt;
  std::u16string s;
  // Stops before the terminator, so a zero found inside the loop is an extra one and the data is
  // left to the hex form.
  for (size_t i = 0; i + 2 < data.size(); i += 2) {
    char16_t c = char16_t(data[i] | data[i + 1] << 8);
    if (c == 0 || c == u'\r' || c == u'\n') return std::nullopt;
    s += c;
  }
  std::string utf8 = to_utf8(s);
  if (to_utf16(utf8) != s) return std::nullopt;  // a lone surrogate would not come back
  return utf8;
}

// A value's line without its line end; long data goes on over more lines.
std::string format_value(const Value& v, std::string_view eol) {
  std::string out;
  if (v.name.empty())
    out += '@';
  else
    append_escaped(out, to_utf8(v.name));
  out += '=';
  // Data that does not fit its readable form falls through to hex with the type number, so no byte
  // is lost: a REG_SZ without its terminator is written as "hex(1):", a REG_DWORD of two bytes as
  // "hex(4):".
  if (v.type == REG_SZ) {
    if (auto text = readable_text(v.data)) {
      append_escaped(out, *text);
      return out;
    }
  }
  if (v.type == REG_DWORD && v.data.size() == 4) {
    char buf[16];
    // The top byte is widened before the shift because 0x80 << 24 does not fit in an int.
    uint32_t n = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (uint32_t(v.data[3]) << 24);
    snprintf(buf, sizeof buf, "dword:%08x", n);
    return out + buf;
  }
  if (v.type == REG_BINARY) {
    out += "hex:";
  } else {
    char buf[24];
    snprintf(buf, sizeof buf, "hex(%x):", v.type);
    out += buf;
  }
  append_hex(out, v.data, 0, eol);
  return out;
}

// ---- encodings ----

bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    uint8_t c = uint8_t(s[i]);
    // A zero byte is valid UTF-8 but is not accepted as text here.
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) n = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 3, cp = c & 0x07;
    else return false;
    // The sequence must end inside the text, which also keeps the reads below in bounds.
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      uint8_t d = uint8_t(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    // least[n] is the smallest code point that needs n further bytes, so overlong forms fail: C0
    // 80 decodes to 0, below 0x80. Surrogates and values above 0x10FFFF fail too.
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// Strict: an odd byte, a lone surrogate or a zero is not text.
std::optional<std::string> utf16le_to_utf8(std::string_view raw) {
  if (raw.size() % 2) return std::nullopt;
  std::u16string wide(raw.size() / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    wide[i] = char16_t(uint8_t(raw[2 * i]) | uint8_t(raw[2 * i + 1]) << 8);
    if (wide[i] == 0) return std::nullopt;
  }
  // A high half followed by a low half passes, and the extra ++i steps over the low one. Any
  // surrogate that reaches the second test is therefore unpaired.
  for (size_t i = 0; i < wide.size(); ++i) {
    char16_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
      ++i;
    else if (c >= 0xD800 && c <= 0xDFFF)
      return std::nullopt;
  }
  return to_utf8(wide);
}

}  // namespace

// Equal sizes are enough to compare unit by unit, since fold never changes a length.
bool same_name(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// Hashes folded units, so "Path" and "PATH" get the same hash, as names that same_name calls equal
// must.
size_t FoldHash::operator()(std::u16string_view s) const {
  uint64_t h = 1469598103934665603ull;
  for (char16_t c : s) h = (h ^ fold(c)) * 1099511628211ull;
  return size_t(h);
}

// The pointer goes into the key's own list; do not hold it across a change to that key.
const Value* Key::value(std::u16string_view name) const {
  auto it = index.find(name);
  return it == index.end() ? nullptr : &values[it->second];
}

// ---- Store ----

bool Store::exists(std::u16string_view path) const {
  // A path also exists when only a key below it was made. After creating "A\B\C", "A\B" exists but
  // find returns null for it.
  if (index_.find(path) != index_.end()) return true;
  auto it = below_.find(path);
  return it != below_.end() && it->second > 0;
}

// Finds only keys with an entry of their own, not those implied by a key below.
const Key* Store::find(std::u16string_view path) const {
  auto it = index_.find(path);
  return it == index_.end() ? nullptr : &keys_[it->second];
}

Key* Store::find_mutable(std::u16string_view path) { return const_cast<Key*>(find(path)); }

// Returns the key already there or adds one. Use the reference before the next create or delete,
// which may move the keys.
Key& Store::create(std::u16string_view path) {
  if (Key* k = find_mutable(path)) return *k;
  // Counts the new key once for each path above it: "A\B\C" adds one to "A" and one to "A\B". The
  // early return above keeps a repeated create from counting twice.
  for (size_t i = path.find(u'\\'); i != std::u16string_view::npos; i = path.find(u'\\', i + 1))
    ++below_[std::u16string(path.substr(0, i))];
  index_.emplace(std::u16string(path), keys_.size());
  // The key has no block in the text yet; Document fills in block_end when there is one.
  keys_.push_back(Key{std::u16string(path), {}, {}, kNoLine});
  return keys_.back();
}

const Value* Store::value(std::u16string_view path, std::u16string_view name) const {
  const Key* k = find(path);
  return k ? k->value(name) : nullptr;
}

void Key::set_value(Value v) {
  auto it = index.find(v.name);
  if (it != index.end()) {
    // The first spelling of the name and its place in the list stay; only type, data and line are
    // replaced.
    Value& old = values[it->second];
    old.type = v.type;
    old.data = std::move(v.data);
    old.line = v.line;
    return;
  }
  // Indexed before the push, while v.name is still intact and size() is the position the value is
  // about to take.
  index.emplace(v.name, values.size());
  values.push_back(std::move(v));
}

bool Key::delete_value(std::u16string_view name) {
  auto it = index.find(name);
  if (it == index.end()) return false;
  const size_t at = it->second;
  values.erase(values.begin() + long(at));
  index.erase(it);
  // Values after the erased one moved down a place. With index 1 removed, 2 becomes 1 and 3
  // becomes 2.
  for (auto& [n, i] : index)
    if (i > at) --i;
  return true;
}

void Store::set_value(std::u16string_view path, Value v) { create(path).set_value(std::move(v)); }

bool Store::delete_value(std::u16string_view path, std::u16string_view name) {
  Key* k = find_mutable(path);
  return k && k->delete_value(name);
}

// Needed after keys are erased, because the positions in index_ and the counts in below_ no longer
// match keys_.
void Store::reindex() {
  index_.clear();
  below_.clear();
  for (size_t k = 0; k < keys_.size(); ++k) {
    const std::u16string& path = keys_[k].path;
    index_.emplace(path, k);
    for (size_t i = path.find(u'\\'); i != std::u16string::npos; i = path.find(u'\\', i + 1))
      ++below_[path.substr(0, i)];
  }
}

void Store::delete_tree(std::u16string_view path) {
  // The key above stays, even when it existed only through this one.
  const size_t cut = path.rfind(u'\\');
  const std::u16string parent(path.substr(0, cut == std::u16string_view::npos ? 0 : cut));
  // Asked before anything is erased, since the parent may exist only through this key. A parent of
  // a single component, such as "A" for "A\B", is not made again.
  const bool keep_parent = parent.find(u'\\') != std::u16string::npos && exists(parent);
  if (!exists(path)) return;
  std::erase_if(keys_, [&](const Key& k) { return same_name(k.path, path) || is_below(k.path, path); });
  reindex();
  if (keep_parent && !exists(parent)) create(parent);
}

// Gives the direct children only, including those implied by deeper keys. "A\x\1" and "A\X\2" give
// one name under "A", in the spelling met first.
std::vector<std::u16string> Store::subkeys(std::u16string_view path) const {
  std::vector<std::u16string> names;
  NameMap<bool> seen;
  for (const Key& k : keys_) {
    if (!is_below(k.path, path)) continue;
    std::u16string_view rest = std::u16string_view(k.path).substr(path.size() + 1);
    std::u16string name(rest.substr(0, rest.find(u'\\')));
    if (seen.emplace(name, true).second) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return fold(x) < fold(y); });
  });
  return names;
}

// Called when delta lines are inserted at index from. kNoLine is a mark and not a position, so it
// must not be shifted.
void Store::shift_lines(size_t from, size_t delta) {
  for (Key& k : keys_) {
    if (k.block_end != kNoLine && k.block_end >= from) k.block_end += delta;
    for (Value& v : k.values)
      if (v.line != kNoLine && v.line >= from) v.line += delta;
  }
}

// ---- Document ----

std::optional<Document> Document::parse(std::string_view raw) {
  Document doc;
  std::string utf16_text;
  if (raw.size() >= 2 && uint8_t(raw[0]) == 0xFF && uint8_t(raw[1]) == 0xFE) {
    auto text = utf16le_to_utf8(raw.substr(2));
    if (!text) return std::nullopt;
    // raw becomes a view of this string, which has to live until the lines are copied below.
    utf16_text = std::move(*text);
    raw = utf16_text;
    doc.utf16_ = true;
  } else {
    if (raw.substr(0, 3) == "\xEF\xBB\xBF") {
      // Kept so that text() can write the mark back.
      doc.bom_ = raw.substr(0, 3);
      raw.remove_prefix(3);
    }
    if (!valid_utf8(raw)) return std::nullopt;
  }
  // The first line end decides the one used for lines added later; existing lines keep their own.
  const size_t first_nl = raw.find('\n');
  if (first_nl != std::string_view::npos && first_nl > 0 && raw[first_nl - 1] == '\r') doc.eol_ = "\r\n";

  size_t pos = 0;
  // Each entry of lines_ is an unbroken slice of the text, line ends included, so joining them
  // gives the text back. A hex value spread over three physical lines is one entry with one index.
  while (pos < raw.size()) {
    const size_t start = pos;
    bool first = true;
    bool hex = false;
    for (;;) {
      size_t nl = raw.find('\n', pos);
      size_t end = nl == std::string_view::npos ? raw.size() : nl + 1;
      std::string_view t = trim(raw.substr(pos, end - pos));
      if (first) hex = starts_hex_value(t);
      first = false;
      pos = end;
      if (!(hex && !t.empty() && t.back() == '\\' && pos < raw.size())) break;
    }
    doc.lines_.emplace_back(raw.substr(start, pos - start));
  }
  // Fills the store from the lines.
  doc.replay();
  return doc;
}

void Document::replay() {
  // Starts from nothing, so whatever the lines do not say is gone afterwards, along with pointers
  // to old keys and values.
  store_ = Store();
  first_unread_ = 0;
  enum class Block { None, Live, Deleted, Unread } block = Block::None;
  Key* key = nullptr;  // of a live block: no key is made or removed inside one
  std::string scratch;
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string_view content = logical_content(lines_[i], scratch);
    Line line = read_line(content);
    bool unread = line.kind == Kind::Unread;
    switch (line.kind) {
      case Kind::Key:
        // A second block for the same key returns the same Key and moves block_end there, so new
        // values go into its last block.
        key = &store_.create(line.path);
        key->block_end = i;
        block = Block::Live;
        break;
      case Kind::KeyDelete:
        store_.delete_tree(line.path);
        block = Block::Deleted;
        break;
      case Kind::Value:
      case Kind::ValueDelete:
        // Values under a deleted key are ignored, as on import; values
        // outside any key that can be read are not understood.
        if (block == Block::Live) {
          if (line.kind == Kind::Value) {
            line.value.line = i;
            key->set_value(std::move(line.value));
          } else {
            key->delete_value(line.value.name);
          }
          // Deleting lines count as well, so a value added later lands after them and is not
          // undone on the next read. Comments and blanks that trail the block stay below it.
          key->block_end = i;
        }
        unread = block == Block::None || block == Block::Unread;
        break;
      case Kind::Unread:
        // A key line that does not close: what follows belongs to no key
        // anyone could name.
        if (content[0] == '[') block = Block::Unread;
        break;
      default:
        break;
    }
    // Counted from one, so zero can mean that nothing was unread.
    if (unread && !first_unread_) first_unread_ = i + 1;
  }
}

// Must run before anything is added after line i; otherwise a last line without a line end would
// merge with the new one.
void Document::end_line(size_t i) {
  if (line_end(lines_[i]).empty()) lines_[i] += eol_;
}

// Changes the lines only. The caller has to enter the key in the store, with the returned index as
// its block end.
size_t Document::append_block(std::u16string_view path) {
  bool has_header = false, blank = true;
  std::string scratch;
  for (const std::string& l : lines_) {
    Kind k = read_line(logical_content(l, scratch)).kind;
    has_header = has_header || k == Kind::Header;
    blank = blank && k == Kind::Blank;
    if (has_header) break;
  }
  if (!lines_.empty()) end_line(lines_.size() - 1);
  // A header is added only to a document with nothing but blank lines; one with other content and
  // no header is left as it is.
  if (!has_header && blank) {
    lines_.push_back(std::string(kHeader) + eol_);
  }
  if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.push_back(eol_);
  lines_.push_back("[" + to_utf8(path) + "]" + eol_);
  return lines_.size() - 1;
}

bool Document::create(std::u16string_view path) {
  // find and not exists: a key that is only implied by one below still gets a block of its own.
  if (store_.find(path)) return false;
  size_t at = append_block(path);
  store_.create(path).block_end = at;
  return true;
}

bool Document::set_value(std::u16string_view path, Value v) {
  const Key* k = store_.find(path);
  const Value* old = k ? k->value(v.name) : nullptr;
  if (old && old->type == v.type && old->data == v.data) return false;  // its line stays as written
  if (old && old->line != kNoLine) {
    // In its own line, keeping a comment after it and the line's end.
    v.name = old->name;  // as first written, whatever case the caller uses
    std::string& raw = lines_[old->line];
    std::string scratch;
    Line was = read_line(logical_content(raw, scratch));
    // Built completely before raw is replaced, because was.comment may point into raw. Even long
    // hex stays one entry, so no other line index changes.
    std::string text = format_value(v, eol_);
    text.append(was.comment);
    text.append(line_end(raw));
    raw = std::move(text);
    v.line = old->line;
    store_.set_value(path, std::move(v));
    return true;
  }
  std::string text = format_value(v, eol_) + eol_;
  if (k && k->block_end != kNoLine) {
    const size_t at = k->block_end + 1;
    end_line(k->block_end);
    lines_.insert(lines_.begin() + long(at), std::move(text));
    // Before the new value is stored, or its own index would be shifted too. With block_end 4 the
    // line goes in at 5, and a value at 7 moves to 8.
    store_.shift_lines(at, 1);
    v.line = at;
    store_.set_value(path, std::move(v));
    store_.create(path).block_end = at;
    return true;
  }
  // The key is new, or is in the store without a block, as when a deletion line in the text made a
  // parent again.
  append_block(path);
  lines_.push_back(std::move(text));
  v.line = lines_.size() - 1;
  store_.set_value(path, std::move(v));
  store_.create(path).block_end = lines_.size() - 1;
  return true;
}

bool Document::delete_value(std::u16string_view path, std::u16string_view name) {
  bool changed = false;
  // An earlier line of the same value would come back: all of them go.
  while (const Value* v = store_.value(path, name)) {
    lines_.erase(lines_.begin() + long(v->line));
    // Brings the line indexes up to date for the next round; v must not be used after it. With "a"
    // set to 1 and later to 2, the first round removes the 2 and the second finds the 1.
    replay();
    changed = true;
  }
  return changed;
}

bool Document::delete_tree(std::u16string_view path) {
  if (!store_.exists(path)) return false;
  const size_t cut = path.rfind(u'\\');
  const std::u16string parent(path.substr(0, cut == std::u16string_view::npos ? 0 : cut));
  const bool keep_parent = parent.find(u'\\') != std::u16string::npos && store_.exists(parent);
  // The blocks of the key and of the keys below it go with their values;
  // comments and lines nobody could read stay where they are.
  std::vector<std::string> kept;
  kept.reserve(lines_.size());
  // Says whether the current block belongs to the deleted tree. Each line that starts with "["
  // decides it afresh, even one that cannot be read, so values after such a line are kept.
  bool dropping = false;
  std::string scratch;
  for (std::string& raw : lines_) {
    std::string_view content = logical_content(raw, scratch);
    Line line = read_line(content);
    if (line.kind == Kind::Key || line.kind == Kind::KeyDelete || (!content.empty() && content[0] == '['))
      dropping = line.kind == Kind::Key && (same_name(line.path, path) || is_below(line.path, path));
    bool value = line.kind == Kind::Value || line.kind == Kind::ValueDelete;
    if (dropping && (line.kind == Kind::Key || value)) continue;
    kept.push_back(std::move(raw));
  }
  lines_ = std::move(kept);
  replay();
  if (store_.exists(path)) {
    // Still there through some line not in a block of its own: say it.
    if (!lines_.empty()) end_line(lines_.size() - 1);
    // As the last line it takes effect after all the others in the replay.
    lines_.push_back("[-" + to_utf8(path) + "]" + eol_);
    replay();
  }
  // Writes a block for the parent, so that it is still there when the file is next read.
  if (keep_parent && !store_.exists(parent)) create(parent);
  return true;
}

// A UTF-8 document that was not edited comes back byte for byte.
std::string Document::text() const {
  std::string out = bom_;
  size_t total = out.size();
  for (const std::string& l : lines_) total += l.size();
  out.reserve(total);
  for (const std::string& l : lines_) out += l;
  if (!utf16_) return out;
  // bom_ is set only for UTF-8 input, so the mark below is the only one in the output.
  std::u16string wide = to_utf16(out);
  std::string raw = "\xFF\xFE";
  raw.reserve(2 + 2 * wide.size());
  for (char16_t c : wide) {
    raw += char(c & 0xFF);
    raw += char(c >> 8);
  }
  return raw;
}

}  // namespace platform::reg
