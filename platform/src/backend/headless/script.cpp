/*
 * Turns the text of a test script into checked steps without running them. parse goes line by
 * line, looks the verb up with find_verb and cuts the words after it as the verb's word letters
 * ask. read_words then checks how many there are, and read_word appends the numbers they stand for
 * to the step's values. The first bad line ends the parse, and its reason comes back through these
 * calls as a string.
 */
#include "backend/headless/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <platform/user.h>

namespace platform::script {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Words separated by blanks; "double quotes" group a word with blanks.
bool split_words(const std::string& s, std::vector<std::string>* out) {
  // A quote groups only when it opens a word: "a b"c gives the words a b and c, while a"b stays
  // one word. On false the words read so far remain in out.
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    std::string w;
    if (s[i] == '"') {
      size_t end = s.find('"', i + 1);
      if (end == std::string::npos) return false;
      w = s.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < s.size() && s[i] != ' ' && s[i] != '\t') w += s[i++];
    }
    out->push_back(w);
  }
  return true;
}

// Accepts text that strtoll consumes to its end, without the leading blanks or plus sign it would
// let through. The range spans signed and unsigned 32-bit values, -2147483648 to 4294967295;
// callers narrow it further.
bool integer(const std::string& s, long* v, int base) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) || s[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  long long r = std::strtoll(s.c_str(), &end, base);
  if (errno || !end || *end || r < INT32_MIN || r > UINT32_MAX) return false;
  *v = static_cast<long>(r);
  return true;
}

// Decimal (leading zeros too) or 0x hexadecimal, as every step reads it.
bool number(const std::string& s, long* v) {
  // The minus test refuses 0x-5, which integer would read as -5. A bare 0x is too short for this
  // branch and fails as decimal. Base 10 below makes 010 ten, not eight.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    return s[2] != '-' && integer(s.substr(2), v, 16);
  return integer(s, v, 10);
}

const std::map<std::string, UINT>& key_names() {
  static const std::map<std::string, UINT> m = {
      {"BACK", VK_BACK},         {"BACKSPACE", VK_BACK},  {"TAB", VK_TAB},
      {"RETURN", VK_RETURN},     {"ENTER", VK_RETURN},    {"SHIFT", VK_SHIFT},
      {"CONTROL", VK_CONTROL},   {"CTRL", VK_CONTROL},    {"MENU", VK_MENU},
      {"ALT", VK_MENU},          {"PAUSE", VK_PAUSE},     {"CAPITAL", VK_CAPITAL},
      {"ESCAPE", VK_ESCAPE},     {"ESC", VK_ESCAPE},      {"SPACE", VK_SPACE},
      {"PRIOR", VK_PRIOR},       {"PAGEUP", VK_PRIOR},    {"NEXT", VK_NEXT},
      {"PAGEDOWN", VK_NEXT},     {"END", VK_END},         {"HOME", VK_HOME},
      {"LEFT", VK_LEFT},         {"UP", VK_UP},           {"RIGHT", VK_RIGHT},
      {"DOWN", VK_DOWN},         {"INSERT", VK_INSERT},   {"DELETE", VK_DELETE},
      {"SNAPSHOT", VK_SNAPSHOT}, {"APPS", VK_APPS},       {"ADD", VK_ADD},
      {"SUBTRACT", VK_SUBTRACT}, {"MULTIPLY", VK_MULTIPLY}, {"DIVIDE", VK_DIVIDE},
      {"LSHIFT", VK_LSHIFT},     {"RSHIFT", VK_RSHIFT},   {"LCONTROL", VK_LCONTROL},
      {"RCONTROL", VK_RCONTROL}, {"LMENU", VK_LMENU},     {"RMENU", VK_RMENU},
      {"OEM_PLUS", VK_OEM_PLUS}, {"OEM_MINUS", VK_OEM_MINUS}, {"OEM_COMMA", VK_OEM_COMMA},
      {"OEM_PERIOD", VK_OEM_PERIOD},
  };
  return m;
}

// Reads one word of kind `k` into the step's values; an empty string when
// it is fine.
std::string read_word(char k, const std::string& w, Step* s) {
  long v;
  switch (k) {
    case 'n':
      if (!number(w, &v)) return "'" + w + "' is not a number";
      break;
    case 'u':
      if (!number(w, &v) || v < 0) return "'" + w + "' is not a number of 0 or more";
      break;
    case 'c':
      if (!number(w, &v) || v < 0 || v > 0xFFFFFF) return "colour '" + w + "' is not 0xBBGGRR";
      break;
    case 'f':
      if (w != "0" && w != "1") return "'" + w + "' is not 0 or 1";
      v = w == "1";
      break;
    case 'b': {
      int b;
      if (!button_code(w, &b)) return "unknown button '" + w + "'";
      v = b;
      break;
    }
    case 'k':
    case 'K': {
      std::vector<UINT> mods;
      UINT key;
      if (!key_chord(w, &mods, &key)) return "unknown key '" + w + "'";
      if (k == 'K' && !mods.empty()) return "keydown and keyup take one key";
      // Modifiers go in ahead of the key, so ALT+F4 adds VK_MENU and then VK_F4. One word may thus
      // add several values, and positions in values need not match those in args.
      for (UINT m : mods) s->values.push_back(static_cast<long>(m));
      v = static_cast<long>(key);
      break;
    }
    case 'm': {
      UINT m;
      if (!message_code(w, &m)) return "unknown mouse message '" + w + "'";
      v = static_cast<long>(m);
      break;
    }
    case 'd': {
      int width, height, bits, hz;
      const bool raw = w.rfind("raw:", 0) == 0;
      if (!display_mode(raw ? w.substr(4) : w, &width, &height, &bits, &hz))
        return "display mode '" + w + "' is not [raw:]WxHxBITS@HZ";
      // One word gives five values: 1280x1024x16@60 adds 1280, 1024, 16, 60 and 1, and the raw:
      // prefix turns the last into 0. Returning here skips the single push below.
      s->values.insert(s->values.end(), {width, height, bits, hz, raw ? 0 : 1});
      return "";
    }
    default:  // p, t
      return "";
  }
  s->values.push_back(v);
  return "";
}

// Checks the words of a step against its verb and reads them.
std::string read_words(Step* s) {
  std::string kinds = s->def->words;
  kinds.erase(std::remove(kinds.begin(), kinds.end(), 't'), kinds.end());
  bool repeat = !kinds.empty() && kinds.back() == '+';
  if (repeat) kinds.pop_back();
  size_t n = s->args.size();
  if (n < kinds.size() || (!repeat && n > kinds.size()))
    return "'" + s->verb + "' takes " + std::to_string(kinds.size()) + (repeat ? " or more" : "") +
           " argument(s)";
  // The last letter serves the remaining words of a repeating verb, so n+ reads three words as n,
  // n, n. With no letters the count test has let no words through, and size() - 1 is not reached.
  for (size_t i = 0; i < n; ++i)
    if (std::string why = read_word(kinds[std::min(i, kinds.size() - 1)], s->args[i], s); !why.empty())
      return why;
  return "";
}

}  // namespace

bool display_mode(const std::string& text, int* width, int* height, int* bits, int* hz) {
  // The final %c catches trailing text: 1280x1024x16@60 converts four fields, while the same with
  // a z after it converts five and is refused. The outputs may be written even when the result is
  // false.
  char end = 0;
  return std::sscanf(text.c_str(), "%dx%dx%d@%d%c", width, height, bits, hz, &end) == 4 && *width > 0 &&
         *height > 0 && *bits > 0 && *hz >= 0;
}

UINT key_code(const std::string& name) {
  std::string n = upper(name);
  // Letters and digits have virtual-key codes equal to their upper-case ASCII codes. This runs
  // before the prefix is cut, so VK_A is not read as A.
  if (n.size() == 1 && (std::isalpha(static_cast<unsigned char>(n[0])) ||
                        std::isdigit(static_cast<unsigned char>(n[0]))))
    return static_cast<UINT>(n[0]);
  if (n.rfind("VK_", 0) == 0) n = n.substr(3);
  // F4 gives VK_F1 + 3. A name that merely begins with F, or a number outside 1 to 12, goes on to
  // the table and ends as 0.
  if (n.size() >= 2 && n[0] == 'F') {
    long f;
    if (integer(n.substr(1), &f, 10) && f >= 1 && f <= 12) return static_cast<UINT>(VK_F1 + f - 1);
  }
  if (n.rfind("NUMPAD", 0) == 0 && n.size() == 7 && std::isdigit(static_cast<unsigned char>(n[6])))
    return static_cast<UINT>(VK_NUMPAD0 + (n[6] - '0'));
  auto it = key_names().find(n);
  return it == key_names().end() ? 0 : it->second;
}

bool key_chord(const std::string& text, std::vector<UINT>* mods, UINT* key) {
  std::vector<std::string> parts;
  size_t start = 0;
  // "+" alone, or at the end, is the plus key.
  for (size_t i = 0; i < text.size(); ++i) {
    // A plus ends a part only if the part has text. CTRL++ splits at the first plus and keeps the
    // second as the key; CTRL+ leaves an empty last part, which key_code does not know, so the
    // chord fails.
    if (text[i] == '+' && i > start) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    UINT m = key_code(parts[i]);
    if (m != VK_MENU && m != VK_CONTROL && m != VK_SHIFT) return false;
    mods->push_back(m);
  }
  *key = parts.back() == "+" ? VK_OEM_PLUS : key_code(parts.back());
  return *key != 0;
}

bool message_code(const std::string& name, UINT* code) {
  static const std::map<std::string, UINT> m = {
      {"WM_MOUSEMOVE", WM_MOUSEMOVE},       {"WM_LBUTTONDOWN", WM_LBUTTONDOWN},
      {"WM_LBUTTONUP", WM_LBUTTONUP},       {"WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK},
      {"WM_RBUTTONDOWN", WM_RBUTTONDOWN},   {"WM_RBUTTONUP", WM_RBUTTONUP},
      {"WM_RBUTTONDBLCLK", WM_RBUTTONDBLCLK}, {"WM_MBUTTONDOWN", WM_MBUTTONDOWN},
      {"WM_MBUTTONUP", WM_MBUTTONUP},       {"WM_CONTEXTMENU", WM_CONTEXTMENU},
  };
  auto it = m.find(upper(name));
  if (it != m.end()) {
    *code = it->second;
    return true;
  }
  long v;
  if (!number(name, &v) || v < 0) return false;
  *code = static_cast<UINT>(v);
  return true;
}

bool button_code(const std::string& name, int* code) {
  static const std::map<std::string, int> m = {
      {"IDOK", IDOK},       {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT},
      {"IDRETRY", IDRETRY}, {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES},
      {"IDNO", IDNO},       {"IDTRYAGAIN", IDTRYAGAIN}, {"IDCONTINUE", IDCONTINUE},
  };
  auto it = m.find(upper(name));
  if (it != m.end()) {
    *code = it->second;
    return true;
  }
  long v;
  if (!number(name, &v) || v <= 0) return false;
  *code = static_cast<int>(v);
  return true;
}

bool parse(const std::string& text, std::vector<Step>* steps, std::string* error) {
  int line_no = 0;
  size_t pos = 0;
  // The test admits pos equal to the size, so text ending in a newline yields one more empty line,
  // which is skipped. Finding no newline moves pos past the size and ends the loop.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
    // Counts blank and comment lines too, so messages match the line in the script.
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first);
    Step s;
    s.line = line_no;
    size_t sp = line.find_first_of(" \t");
    s.verb = line.substr(0, sp);
    if (sp != std::string::npos) {
      size_t r = line.find_first_not_of(" \t", sp);
      if (r != std::string::npos) s.rest = line.substr(r);
    }
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(line_no) + ": " + why;
      return false;
    };
    s.def = find_verb(s.verb);
    if (!s.def) return fail("unknown step '" + s.verb + "'");
    std::string kinds = s.def->words;
    if (kinds.find('t') != std::string::npos) {
      // The words before `t`, then the rest of the line as it stands.
      std::string r = s.rest;
      // One blank ends each word here, and quotes mean nothing. Further blanks after the last word
      // belong to the text and are kept.
      for (size_t k = 0; kinds[k] != 't'; ++k) {
        size_t sp2 = r.find_first_of(" \t");
        s.args.push_back(r.substr(0, sp2));
        r = sp2 == std::string::npos ? "" : r.substr(sp2 + 1);
      }
      s.rest = r;
      if (s.args.empty() || s.args.back().empty()) return fail("'" + s.verb + "' takes an id and a text");
    } else if (!split_words(s.rest, &s.args)) {
      return fail("unterminated quote");
    }
    // Needs def and args set. The step joins the list only once its words pass, but steps from
    // earlier lines stay there after a failure.
    if (std::string why = read_words(&s); !why.empty()) return fail(why);
    steps->push_back(std::move(s));
  }
  return true;
}

}  // namespace platform::script
