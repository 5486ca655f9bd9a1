// The test driver's script: one step a line (see README.md in this folder).
#pragma once

#include <string>
#include <vector>

#include <platform/types.h>

namespace platform::script {

struct Step;

// A verb of the script: its name, the words it takes and what it does. The
// words are one letter each: `n` a number, `u` a number not below 0, `c` a
// colour 0xBBGGRR, `f` 0 or 1, `b` a button (IDOK, ... or a number), `k` a
// key chord (ALT+F4), `K` one key, `m` a mouse message (WM_RBUTTONUP, ... or a
// number), `d` a display mode WxHxBITS@HZ, `p` any word (a path), `t` the
// rest of the line as it stands. A `+` after the last letter: one or more of
// those words.
struct Verb {
  const char* name;
  const char* words;
  void (*run)(const Step&);
};
// The verb of that name, or null (the table is the driver's).
const Verb* find_verb(const std::string& name);

struct Step {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;  // words after the verb; quotes group
  std::string rest;               // the text after the verb (for `type`)
  // What the numeric words read as, in order, once: a key chord gives its
  // modifiers and then its key, a display mode its four numbers.
  std::vector<long> values;
  const Verb* def = nullptr;
};

// Parses a whole script. On a malformed line: false, and `error` names the
// line ("line 3: ...").
bool parse(const std::string& text, std::vector<Step>* steps, std::string* error);

// A key name: a VK_ name (with or without the prefix), a letter or a digit.
// 0 for an unknown name.
UINT key_code(const std::string& name);
// "ALT+F4" -> modifiers {VK_MENU} and key VK_F4; false when a part is unknown.
bool key_chord(const std::string& text, std::vector<UINT>* modifiers, UINT* key);
// A message name used by `tray` (WM_RBUTTONUP, ...) or a number.
bool message_code(const std::string& name, UINT* code);
// A button id name (IDOK, IDCANCEL, IDYES, IDNO, ...) or a number.
bool button_code(const std::string& name, int* code);
// A display mode "WxHxBITS@HZ" (1280x1024x16@60; HZ may be 0).
bool display_mode(const std::string& text, int* width, int* height, int* bits, int* hz);

}  // namespace platform::script
