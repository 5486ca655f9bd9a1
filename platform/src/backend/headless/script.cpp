#include "backend/headless/script.h"

#include <cctype>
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

bool integer(const std::string& s, long* v, int base = 10) {
  if (s.empty()) return false;
  char* end = nullptr;
  *v = std::strtol(s.c_str(), &end, base);
  return end && *end == 0;
}

bool number(const std::string& s, long* v) {
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return integer(s.substr(2), v, 16);
  return integer(s, v);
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

// The verbs and how many words each takes (-1: one or more; -2: any text).
struct Verb {
  const char* name;
  int min_args, max_args;
};
const Verb kVerbs[] = {
    {"open-file", 1, 1}, {"save-file", 1, 1}, {"folder", 1, 1},  {"color", 1, 1},
    {"cancel", 0, 0},    {"messagebox", 1, 1}, {"command", 1, 1}, {"button", 1, 1},
    {"type", 1, 1000},   {"check", 2, 2},     {"select", 2, 2},  {"key", 1, 1},
    {"keydown", 1, 1},   {"keyup", 1, 1},     {"click", 2, 2},   {"rclick", 2, 2},
    {"dblclick", 2, 2},  {"move", 2, 2},      {"wheel", 1, 1},   {"drop", 1, 1000},
    {"menu", 1, 1},      {"tray", 1, 1},      {"advance", 1, 1}, {"idle", 0, 0},
    {"wait-file", 1, 1},
    {"screenshot", 1, 1}, {"dump", 1, 1},     {"exit", 0, 0},    {"display-modes", 1, 1000},
};

// Checks the words of a step; an empty string when they are fine.
std::string check(const Step& s) {
  long v;
  auto want_int = [&](size_t i, const char* what) -> std::string {
    if (!number(s.args[i], &v)) return std::string(what) + " '" + s.args[i] + "' is not a number";
    return "";
  };
  if (s.verb == "color") {
    if (!number(s.args[0], &v) || v < 0 || v > 0xFFFFFF)
      return "colour '" + s.args[0] + "' is not 0xBBGGRR";
  } else if (s.verb == "messagebox") {
    int b;
    if (!button_code(s.args[0], &b)) return "unknown button '" + s.args[0] + "'";
  } else if (s.verb == "command" || s.verb == "button" || s.verb == "menu") {
    return want_int(0, "id");
  } else if (s.verb == "type") {
    return want_int(0, "id");
  } else if (s.verb == "check") {
    if (auto e = want_int(0, "id"); !e.empty()) return e;
    if (s.args[1] != "0" && s.args[1] != "1") return "check state must be 0 or 1";
  } else if (s.verb == "select") {
    if (auto e = want_int(0, "id"); !e.empty()) return e;
    if (!number(s.args[1], &v) || v < 0) return "index '" + s.args[1] + "' is not a number";
  } else if (s.verb == "key" || s.verb == "keydown" || s.verb == "keyup") {
    std::vector<UINT> mods;
    UINT k;
    if (!key_chord(s.args[0], &mods, &k)) return "unknown key '" + s.args[0] + "'";
    if (s.verb != "key" && !mods.empty()) return "keydown and keyup take one key";
  } else if (s.verb == "click" || s.verb == "rclick" || s.verb == "dblclick" || s.verb == "move") {
    if (auto e = want_int(0, "x"); !e.empty()) return e;
    return want_int(1, "y");
  } else if (s.verb == "wheel") {
    return want_int(0, "wheel notches");
  } else if (s.verb == "tray") {
    UINT m;
    if (!message_code(s.args[0], &m)) return "unknown mouse message '" + s.args[0] + "'";
  } else if (s.verb == "advance") {
    if (!number(s.args[0], &v) || v < 0) return "milliseconds '" + s.args[0] + "' is not a number";
  } else if (s.verb == "display-modes") {
    int w, h, b, hz;
    for (const std::string& a : s.args)
      if (!display_mode(a, &w, &h, &b, &hz)) return "display mode '" + a + "' is not WxHxBITS@HZ";
  }
  return "";
}

}  // namespace

bool display_mode(const std::string& text, int* width, int* height, int* bits, int* hz) {
  char end = 0;
  return std::sscanf(text.c_str(), "%dx%dx%d@%d%c", width, height, bits, hz, &end) == 4 && *width > 0 &&
         *height > 0 && *bits > 0 && *hz >= 0;
}

UINT key_code(const std::string& name) {
  std::string n = upper(name);
  if (n.size() == 1 && (std::isalpha(static_cast<unsigned char>(n[0])) ||
                        std::isdigit(static_cast<unsigned char>(n[0]))))
    return static_cast<UINT>(n[0]);
  if (n.rfind("VK_", 0) == 0) n = n.substr(3);
  if (n.size() >= 2 && n[0] == 'F') {
    long f;
    if (integer(n.substr(1), &f) && f >= 1 && f <= 12) return static_cast<UINT>(VK_F1 + f - 1);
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
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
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
    const Verb* verb = nullptr;
    for (auto& v : kVerbs)
      if (s.verb == v.name) verb = &v;
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(line_no) + ": " + why;
      return false;
    };
    if (!verb) return fail("unknown step '" + s.verb + "'");
    if (s.verb == "type") {
      // type ID TEXT: the text is the rest of the line as it stands.
      size_t sp2 = s.rest.find_first_of(" \t");
      s.args.push_back(s.rest.substr(0, sp2));
      s.rest = sp2 == std::string::npos ? "" : s.rest.substr(sp2 + 1);
    } else if (!split_words(s.rest, &s.args)) {
      return fail("unterminated quote");
    }
    int n = static_cast<int>(s.args.size());
    if (n < verb->min_args || n > verb->max_args)
      return fail("'" + s.verb + "' takes " +
                  (verb->min_args == verb->max_args ? std::to_string(verb->min_args)
                                                    : std::to_string(verb->min_args) + " or more") +
                  " argument(s)");
    if (std::string why = check(s); !why.empty()) return fail(why);
    steps->push_back(std::move(s));
  }
  return true;
}

}  // namespace platform::script
