// The text that describes a type library: words, strings and punctuation,
// read into a TypeLibraryDescription.
#include <optional>

#include <platform/typelib.h>

namespace platform {
namespace {

struct Token {
  enum Kind { word, string, punct } kind;
  std::u16string text;  // a punctuation token is its one character
};

// Hyphens and dots belong to words, so a GUID or a version such as 1.0 arrives as one token and
// needs no quotes.
bool is_word_char(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'-' || c == u'.';
}

// Turns the text into tokens and drops blanks and comments. An unclosed comment or string, or a
// character outside the language, makes it fail; `out` may then hold the tokens read so far.
bool tokenize(std::u16string_view s, std::vector<Token>* out) {
  size_t i = 0;
  while (i < s.size()) {
    char16_t c = s[i];
    // 0xFEFF is the byte order mark a text file may begin with; it is skipped like a blank.
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xFEFF) {
      ++i;
    } else if (s.substr(i, 2) == u"//") {
      while (i < s.size() && s[i] != u'\n') ++i;
    } else if (s.substr(i, 2) == u"/*") {
      size_t end = s.find(u"*/", i + 2);
      if (end == std::u16string_view::npos) return false;
      i = end + 2;
    } else if (c == u'"') {
      std::u16string text;
      for (++i;; ++i) {
        // A string has to end on the line it began on.
        if (i >= s.size() || s[i] == u'\n') return false;
        if (s[i] == u'"') break;
        if (s[i] == u'\\') {
          if (++i >= s.size()) return false;
        }
        text += s[i];
      }
      ++i;
      out->push_back({Token::string, std::move(text)});
    } else if (std::u16string_view(u"[](){},;:").find(c) != std::u16string_view::npos) {
      out->push_back({Token::punct, std::u16string(1, c)});
      ++i;
    } else if (is_word_char(c)) {
      size_t start = i;
      while (i < s.size() && is_word_char(s[i])) ++i;
      out->push_back({Token::word, std::u16string(s.substr(start, i - start))});
    } else {
      return false;
    }
  }
  return true;
}

int hex_digit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX
bool parse_guid(std::u16string_view s, GUID* g) {
  // The exact length keeps s[i + 1] in range below: each group has an even number of digits, so
  // the last pair starts at 34. The 36 characters less four hyphens give 32 digits, which fill the
  // 16 bytes.
  if (s.size() != 36) return false;
  unsigned char bytes[16];
  int n = 0;
  for (size_t i = 0; i < s.size();) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (s[i] != u'-') return false;
      ++i;
      continue;
    }
    int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[n++] = static_cast<unsigned char>(hi * 16 + lo);
    i += 2;
  }
  // The text has the highest digits first, so the bytes are joined by shifting and not copied,
  // whatever the machine's byte order: 12 34 56 78 becomes 0x12345678.
  g->Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
  g->Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
  g->Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) g->Data4[i] = bytes[8 + i];
  return true;
}

// A decimal or 0x hexadecimal number below `limit`.
std::optional<unsigned long> parse_number(std::u16string_view s, unsigned long limit) {
  int base = 10;
  // "0x" alone is too short for the prefix; it is read as decimal and refused at the x.
  if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
    base = 16;
    s = s.substr(2);
  }
  if (s.empty()) return std::nullopt;
  unsigned long v = 0;
  for (char16_t c : s) {
    int d = hex_digit(c);
    if (d < 0 || d >= base) return std::nullopt;
    v = v * base + d;
    // The limit is tested after each digit, so a long number is refused as soon as it gets there.
    // With limit 0x10000, "65535" passes, while "65536" goes from 6553 to 65536 and fails.
    if (v >= limit) return std::nullopt;
  }
  return v;
}

struct Attribute {
  std::u16string name;
  // Empty for a bare attribute such as `hidden`; for name(value) it is the token between the
  // parentheses.
  std::optional<Token> value;
};
using Attributes = std::vector<Attribute>;

// When an attribute is repeated, the first one counts. The pointer refers into the list and is
// valid only as long as the list is unchanged.
const Attribute* find(const Attributes& attributes, std::u16string_view name) {
  for (const Attribute& a : attributes)
    if (a.name == name) return &a;
  return nullptr;
}
bool has(const Attributes& attributes, std::u16string_view name) { return find(attributes, name) != nullptr; }

// Reads the tokens from front to back, with one method for each construct. A method that returns
// false may already have passed some tokens; that false goes up to the caller and ends the parse,
// so nothing has to be rewound.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  bool library(TypeLibraryDescription* lib) {
    Attributes attributes;
    // The attributes stand before the library's name, so they are collected first and interpreted
    // once the header has matched.
    if (!attribute_list(&attributes) || !keyword(u"library") || !name(&lib->name) || !punct(u'{')) return false;
    // The uuid is required. Help text, version and locale may be left out, and the description
    // then keeps its initial values.
    if (!uuid(attributes, &lib->guid) || !help(attributes, &lib->help)) return false;
    if (const Attribute* v = find(attributes, u"version")) {
      if (!v->value || !version(v->value->text, &lib->major, &lib->minor)) return false;
    }
    if (const Attribute* l = find(attributes, u"lcid")) {
      // The limit is one above the largest 32-bit value, so the cast below loses nothing.
      std::optional<unsigned long> n = l->value ? parse_number(l->value->text, 0x100000000ul) : std::nullopt;
      if (!n) return false;
      lib->lcid = static_cast<LCID>(*n);
    }
    if (has(attributes, u"restricted")) lib->flags |= LIBFLAG_FRESTRICTED;
    if (has(attributes, u"control")) lib->flags |= LIBFLAG_FCONTROL;
    if (has(attributes, u"hidden")) lib->flags |= LIBFLAG_FHIDDEN;
    while (!at_punct(u'}')) {
      // The end of the tokens is an error here, because the closing brace has not been seen.
      if (at_end() || !item(lib)) return false;
    }
    ++pos_;
    optional_punct(u';');
    if (!at_end()) return false;
    // Checked after the whole library is read, so a coclass may name an interface that is defined
    // further down. A forward declaration alone is not enough, since it adds no type to the list.
    for (const TypeDescription& t : lib->types)
      for (const TypeDescription::Implemented& i : t.interfaces)
        if (!declares_interface(*lib, i.name)) return false;
    return true;
  }

 private:
  bool item(TypeLibraryDescription* lib) {
    if (at_word(u"importlib")) {
      ++pos_;
      // The import is checked for its form and then dropped; the named library is not opened.
      return punct(u'(') && string() && punct(u')') && punct(u';');
    }
    Attributes attributes;
    if (!attribute_list(&attributes)) return false;
    TypeDescription t;
    if (at_word(u"interface")) {
      // A dual interface is recorded as a dispatch type, and TYPEFLAG_FDUAL, set below, tells it
      // from a dispinterface.
      t.kind = has(attributes, u"dual") ? TKIND_DISPATCH : TKIND_INTERFACE;
    } else if (at_word(u"dispinterface")) {
      t.kind = TKIND_DISPATCH;
    } else if (at_word(u"coclass")) {
      t.kind = TKIND_COCLASS;
    } else {
      return false;
    }
    ++pos_;
    if (!name(&t.name)) return false;
    // A forward declaration says nothing of its own.
    if (t.kind != TKIND_COCLASS && attributes.empty() && optional_punct(u';')) return true;
    // Each type that is defined needs a uuid; only the forward declarations above get by without
    // one.
    if (!uuid(attributes, &t.guid) || !help(attributes, &t.help)) return false;
    if (has(attributes, u"hidden")) t.flags |= TYPEFLAG_FHIDDEN;
    if (has(attributes, u"nonextensible")) t.flags |= TYPEFLAG_FNONEXTENSIBLE;
    if (t.kind == TKIND_COCLASS) {
      // A coclass can be created unless it says otherwise, so this flag is set when the attribute
      // is missing.
      if (!has(attributes, u"noncreatable")) t.flags |= TYPEFLAG_FCANCREATE;
      if (!coclass_body(&t)) return false;
    } else {
      // Being dual implies automation compatibility; a plain interface has to ask for it with its
      // own attribute.
      if (has(attributes, u"dual")) t.flags |= TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION;
      if (has(attributes, u"oleautomation")) t.flags |= TYPEFLAG_FOLEAUTOMATION;
      if (t.kind == TKIND_DISPATCH) t.flags |= TYPEFLAG_FDISPATCHABLE;
      // Only the name of the base is kept. It is not checked against the types of the library.
      if (optional_punct(u':') && !name(&t.base)) return false;
      // No members of its own: the body is empty.
      if (!punct(u'{') || !punct(u'}')) return false;
    }
    optional_punct(u';');
    lib->types.push_back(std::move(t));
    return true;
  }

  bool coclass_body(TypeDescription* t) {
    if (!punct(u'{')) return false;
    // The closing brace is tested before each entry, so an empty body is accepted.
    while (!optional_punct(u'}')) {
      Attributes attributes;
      if (!attribute_list(&attributes)) return false;
      if (!at_word(u"interface") && !at_word(u"dispinterface")) return false;
      ++pos_;
      // The braces zero the flags, which the lines below only add to.
      TypeDescription::Implemented i{};
      if (!name(&i.name) || !punct(u';')) return false;
      if (has(attributes, u"default")) i.flags |= IMPLTYPEFLAG_FDEFAULT;
      if (has(attributes, u"source")) i.flags |= IMPLTYPEFLAG_FSOURCE;
      t->interfaces.push_back(std::move(i));
    }
    return true;
  }

  // [name, name(value), ...]; nothing at all is an empty list.
  bool attribute_list(Attributes* out) {
    // Once the bracket is open, at least one name must follow: "[]" is refused.
    if (!optional_punct(u'[')) return true;
    do {
      Attribute a;
      if (!name(&a.name)) return false;
      if (optional_punct(u'(')) {
        // A value is exactly one word or string, so uuid(...) works because the tokenizer keeps a
        // GUID in one piece.
        if (at_end() || tokens_[pos_].kind == Token::punct) return false;
        a.value = tokens_[pos_++];
        if (!punct(u')')) return false;
      }
      out->push_back(std::move(a));
    } while (optional_punct(u','));
    return punct(u']');
  }

  static bool uuid(const Attributes& attributes, GUID* g) {
    const Attribute* a = find(attributes, u"uuid");
    // False both for a missing uuid and for a malformed one. The GUID may be a bare word or a
    // quoted string.
    return a && a->value && parse_guid(a->value->text, g);
  }
  static bool help(const Attributes& attributes, std::u16string* out) {
    const Attribute* a = find(attributes, u"helpstring");
    // No help string is fine and leaves the text as it was, but one that is present must be
    // quoted.
    if (!a) return true;
    if (!a->value || a->value->kind != Token::string) return false;
    *out = a->value->text;
    return true;
  }
  static bool version(std::u16string_view s, WORD* major, WORD* minor) {
    size_t dot = s.find(u'.');
    // Without a dot, substr takes the whole text and the minor number is 0: "3" gives 3 and 0,
    // "1.2" gives 1 and 2. "1." fails on its empty second part, and "1.2.3" on its second dot.
    std::optional<unsigned long> a = parse_number(s.substr(0, dot), 0x10000);
    std::optional<unsigned long> b = dot == std::u16string_view::npos ? 0ul : parse_number(s.substr(dot + 1), 0x10000);
    if (!a || !b) return false;
    *major = static_cast<WORD>(*a);
    *minor = static_cast<WORD>(*b);
    return true;
  }
  static bool declares_interface(const TypeLibraryDescription& lib, std::u16string_view name) {
    for (const TypeDescription& t : lib.types)
      if (t.kind != TKIND_COCLASS && t.name == name) return true;
    return false;
  }

  // The methods below ask this before they touch tokens_[pos_], so running out of tokens is an
  // ordinary mismatch.
  bool at_end() const { return pos_ >= tokens_.size(); }
  bool at_punct(char16_t c) const {
    return !at_end() && tokens_[pos_].kind == Token::punct && tokens_[pos_].text[0] == c;
  }
  bool at_word(std::u16string_view w) const {
    return !at_end() && tokens_[pos_].kind == Token::word && tokens_[pos_].text == w;
  }
  bool optional_punct(char16_t c) {
    if (!at_punct(c)) return false;
    ++pos_;
    return true;
  }
  // The same test as optional_punct; a caller uses this one where a missing character is an error.
  bool punct(char16_t c) { return optional_punct(c); }
  bool keyword(std::u16string_view w) {
    if (!at_word(w)) return false;
    ++pos_;
    return true;
  }
  // Keywords are ordinary words to the tokenizer, so a type may be named "library" or "interface".
  bool name(std::u16string* out) {
    if (at_end() || tokens_[pos_].kind != Token::word) return false;
    *out = tokens_[pos_++].text;
    return true;
  }
  bool string() {
    if (at_end() || tokens_[pos_].kind != Token::string) return false;
    ++pos_;
    return true;
  }

  std::vector<Token> tokens_;
  // The next token to read. It moves forward only, and only past a token that has been accepted.
  size_t pos_ = 0;
};

}  // namespace

bool parse_type_library(std::u16string_view text, TypeLibraryDescription* out) {
  std::vector<Token> tokens;
  if (!tokenize(text, &tokens)) return false;
  // The result is built in a local and moved out at the end, so a failed parse leaves the caller's
  // description untouched.
  TypeLibraryDescription lib;
  if (!Parser(std::move(tokens)).library(&lib)) return false;
  *out = std::move(lib);
  return true;
}

}  // namespace platform
