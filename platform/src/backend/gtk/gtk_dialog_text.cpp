#include "backend/gtk/gtk_dialog_text.h"

#include <algorithm>
#include <cctype>

#include <platform/user_constants.h>
#include <platform/utf.h>

namespace platform::gtk {

std::vector<std::string> glob_patterns(const std::u16string& patterns) {
  std::vector<std::string> out;
  std::string all = to_utf8(patterns);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    std::string p = all.substr(start, end - start);
    p.erase(0, p.find_first_not_of(" \t"));
    p.erase(p.find_last_not_of(" \t") + 1);
    start = end + 1;
    if (p.empty()) continue;
    if (p == "*.*") p = "*";
    std::string glob;
    for (unsigned char c : p) {
      if (std::isalpha(c)) {
        glob += '[';
        glob += static_cast<char>(std::tolower(c));
        glob += static_cast<char>(std::toupper(c));
        glob += ']';
      } else {
        glob += static_cast<char>(c);
      }
    }
    out.push_back(glob);
  }
  return out;
}

ProposedPath split_proposed(const std::string& initial, const std::string& initial_dir) {
  size_t slash = initial.rfind('/');
  if (slash == std::string::npos) return {initial_dir, initial};
  std::string folder = slash == 0 ? "/" : initial.substr(0, slash);
  return {folder, initial.substr(slash + 1)};
}

std::string with_default_extension(const std::string& path, const std::string& ext) {
  if (ext.empty()) return path;
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
  return path + "." + (ext[0] == '.' ? ext.substr(1) : ext);
}

void add_custom_color(COLORREF custom[16], COLORREF c) {
  if (std::find(custom, custom + 16, c) != custom + 16) return;
  std::copy_backward(custom, custom + 15, custom + 16);
  custom[0] = c;
}

MessageBoxButtons message_box_buttons(UINT style) {
  using B = MessageBoxButtons::Button;
  MessageBoxButtons m;
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
      m.list = {B{"OK", IDOK}, B{"_Storno", IDCANCEL}};
      m.close_id = IDCANCEL;
      break;
    case MB_ABORTRETRYIGNORE:
      m.list = {B{"_Přerušit", IDABORT}, B{"_Opakovat", IDRETRY}, B{"_Ignorovat", IDIGNORE}};
      break;
    case MB_YESNOCANCEL:
      m.list = {B{"_Ano", IDYES}, B{"_Ne", IDNO}, B{"_Storno", IDCANCEL}};
      m.close_id = IDCANCEL;
      break;
    case MB_YESNO:
      m.list = {B{"_Ano", IDYES}, B{"_Ne", IDNO}};
      break;
    case MB_RETRYCANCEL:
      m.list = {B{"_Opakovat", IDRETRY}, B{"_Storno", IDCANCEL}};
      m.close_id = IDCANCEL;
      break;
    case MB_CANCELTRYCONTINUE:
      m.list = {B{"_Storno", IDCANCEL}, B{"_Zkusit znovu", IDTRYAGAIN}, B{"_Pokračovat", IDCONTINUE}};
      m.close_id = IDCANCEL;
      break;
    default:
      m.list = {B{"OK", IDOK}};
      m.close_id = IDOK;
      break;
  }
  size_t n = (style & MB_DEFMASK) >> 8;
  m.default_id = m.list[n < m.list.size() ? n : 0].id;
  return m;
}

}  // namespace platform::gtk
