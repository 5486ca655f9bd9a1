/*
 * Turns a message box style into its buttons. The type bits choose the list and the answer for the
 * close box, and the default-button bits then index that list, so the list has to be filled first.
 */
#include "user/message_box_buttons.h"

#include <platform/user.h>

namespace platform {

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
  // MB_DEFBUTTON1 to 4 are 0x000 to 0x300, so the shift gives a zero-based index. MB_YESNO with
  // MB_DEFBUTTON3 gives n = 2 for a list of two, so the first button, IDYES, is the default.
  size_t n = (style & MB_DEFMASK) >> 8;
  m.default_id = m.list[n < m.list.size() ? n : 0].id;
  return m;
}

}  // namespace platform
