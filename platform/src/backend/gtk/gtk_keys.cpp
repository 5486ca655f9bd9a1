/*
 * Turns a GDK key value into a Windows virtual-key code. vk_from_keyval first tries the runs where
 * both sides number their keys consecutively and computes the code by offset; anything else is
 * looked up in kNamedKeys, and 0 means that neither had it. The result depends on the key value
 * alone, so modifiers count only as far as GDK has already applied them to that value.
 */
#include "backend/gtk/gtk_keys.h"

#include <gdk/gdkkeysyms.h>

#include <platform/user_constants.h>

namespace platform::gtk {
namespace {

// One row of the lookup table. Several key values may share a code, as the left and right Shift
// do, or ';' and ':', so a code cannot be traced back to one key.
struct KeyPair {
  unsigned keyval;
  UINT vk;
};

// Keys whose code is not a plain range of key values.
constexpr KeyPair kNamedKeys[] = {
    {GDK_KEY_BackSpace, VK_BACK},       {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},     {GDK_KEY_Clear, VK_CLEAR},
    {GDK_KEY_Return, VK_RETURN},        {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_Shift_L, VK_SHIFT},        {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL},    {GDK_KEY_Control_R, VK_CONTROL},
    {GDK_KEY_Alt_L, VK_MENU},           {GDK_KEY_Alt_R, VK_MENU},
    {GDK_KEY_Meta_L, VK_MENU},          {GDK_KEY_Meta_R, VK_MENU},
    {GDK_KEY_ISO_Level3_Shift, VK_MENU}, {GDK_KEY_Pause, VK_PAUSE},
    {GDK_KEY_Break, VK_PAUSE},          {GDK_KEY_Caps_Lock, VK_CAPITAL},
    {GDK_KEY_Escape, VK_ESCAPE},        {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_KP_Space, VK_SPACE},       {GDK_KEY_Prior, VK_PRIOR},
    {GDK_KEY_KP_Prior, VK_PRIOR},       {GDK_KEY_Next, VK_NEXT},
    {GDK_KEY_KP_Next, VK_NEXT},         {GDK_KEY_End, VK_END},
    {GDK_KEY_KP_End, VK_END},           {GDK_KEY_Home, VK_HOME},
    {GDK_KEY_KP_Home, VK_HOME},         {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_KP_Left, VK_LEFT},         {GDK_KEY_Up, VK_UP},
    {GDK_KEY_KP_Up, VK_UP},             {GDK_KEY_Right, VK_RIGHT},
    {GDK_KEY_KP_Right, VK_RIGHT},       {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_KP_Down, VK_DOWN},         {GDK_KEY_Select, VK_SELECT},
    {GDK_KEY_Print, VK_SNAPSHOT},       {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_KP_Insert, VK_INSERT},     {GDK_KEY_Delete, VK_DELETE},
    {GDK_KEY_KP_Delete, VK_DELETE},     {GDK_KEY_Help, VK_HELP},
    {GDK_KEY_Super_L, VK_LWIN},         {GDK_KEY_Super_R, VK_RWIN},
    {GDK_KEY_Menu, VK_APPS},            {GDK_KEY_KP_Multiply, VK_MULTIPLY},
    {GDK_KEY_KP_Add, VK_ADD},           {GDK_KEY_KP_Separator, VK_SEPARATOR},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT}, {GDK_KEY_KP_Decimal, VK_DECIMAL},
    {GDK_KEY_KP_Divide, VK_DIVIDE},     {GDK_KEY_Num_Lock, VK_NUMLOCK},
    {GDK_KEY_Scroll_Lock, VK_SCROLL},   {GDK_KEY_semicolon, VK_OEM_1},
    {GDK_KEY_colon, VK_OEM_1},          {GDK_KEY_equal, VK_OEM_PLUS},
    {GDK_KEY_plus, VK_OEM_PLUS},        {GDK_KEY_comma, VK_OEM_COMMA},
    {GDK_KEY_less, VK_OEM_COMMA},       {GDK_KEY_minus, VK_OEM_MINUS},
    {GDK_KEY_underscore, VK_OEM_MINUS}, {GDK_KEY_period, VK_OEM_PERIOD},
    {GDK_KEY_greater, VK_OEM_PERIOD},   {GDK_KEY_slash, VK_OEM_2},
    {GDK_KEY_question, VK_OEM_2},       {GDK_KEY_grave, 0xC0},
    {GDK_KEY_asciitilde, 0xC0},         {GDK_KEY_bracketleft, 0xDB},
    {GDK_KEY_braceleft, 0xDB},          {GDK_KEY_backslash, 0xDC},
    {GDK_KEY_bar, 0xDC},                {GDK_KEY_bracketright, 0xDD},
    {GDK_KEY_braceright, 0xDD},         {GDK_KEY_apostrophe, 0xDE},
    {GDK_KEY_quotedbl, 0xDE},
};

}  // namespace

UINT vk_from_keyval(unsigned keyval) {
  // GDK_KEY_c is 2 past GDK_KEY_a, so it gives 'A' + 2 = 'C'; the next line gives the same for
  // GDK_KEY_C.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + (keyval - GDK_KEY_a);
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + (keyval - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
  // Keypad digits arrive like this with Num Lock on. With it off the 7 key comes as
  // GDK_KEY_KP_Home, which the table maps to VK_HOME.
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return VK_NUMPAD0 + (keyval - GDK_KEY_KP_0);
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return VK_F1 + (keyval - GDK_KEY_F1);
  // No key value is listed twice, so the order of the rows does not matter.
  for (const KeyPair& k : kNamedKeys)
    if (k.keyval == keyval) return k.vk;
  return 0;
}

}  // namespace platform::gtk
