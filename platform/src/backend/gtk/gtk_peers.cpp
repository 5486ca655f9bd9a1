/*
 * Lays native GTK widgets over the layer's dialog controls, inside the overlay of their top-level
 * window. Peers::create picks a widget by window class and style, wraps it in a scrolled window
 * and keeps it in peers_ under the control's handle. What the user does arrives as GTK signals and
 * goes through notify to the layer; what the program does comes through the setters, which raise
 * quiet so that the signals they cause are not reported back. Rows and check marks are read from
 * the control by window messages. Signal handlers hold the address of a Peer, so entries must stay
 * in place in the map and be disconnected before they are erased.
 */
#include "backend/gtk/gtk_peers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <platform/commctrl.h>
#include <platform/dialogs.h>
#include <platform/gdi.h>
#include <platform/user.h>
#include <platform/utf.h>

#include "backend/gtk/gtk_backend_impl.h"
#include "backend/gtk/gtk_dialog_font.h"
#include "backend/gtk/gtk_menus.h"
#include "controls/peer_protocol.h"

namespace platform::gtk {
namespace {

using controls::kPeerActivate;
using controls::kPeerClicked;
using controls::kPeerFocus;
using controls::kPeerRowsChanged;
using controls::kPeerSelect;
using controls::kPeerText;
using Kind = Peers::Kind;

// Dialog controls are laid out in dialog units of the dialog font, which the
// peers draw with too: the theme's font, paddings and minimum heights would
// not fit their rectangles. The peer's own background is the dialog's,
// covering the layer's drawing beneath.
void style_peer(GtkWidget* wrapper) {
  // Built at the first peer and kept for the life of the process, so the system colours are those
  // of that moment.
  static GtkCssProvider* css = [] {
    COLORREF face = GetSysColor(COLOR_BTNFACE), text = GetSysColor(COLOR_BTNTEXT);
    std::string rules =
        std::string(".platform-peer { font-family: \"") + kDialogFontFamily +
        "\"; font-size: " + std::to_string(kDialogFontPixels) + "px; }"
        ".platform-peer, .platform-peer viewport { background-color: rgb(" +
        std::to_string(GetRValue(face)) + "," + std::to_string(GetGValue(face)) + "," +
        std::to_string(GetBValue(face)) +
        "); }"
        ".platform-peer button, .platform-peer entry { min-height: 0; min-width: 0;"
        "  padding-top: 0; padding-bottom: 0; }"
        ".platform-peer viewport > button { padding-left: 2px; padding-right: 2px; }"
        ".platform-peer check, .platform-peer radio { min-height: 12px; min-width: 12px;"
        "  margin: 0 2px 0 0; }"
        ".platform-peer checkbutton label, .platform-peer radiobutton label { margin: 0; }"
        // An edit field shows its selection only while it has the focus.
        ".platform-peer entry:not(:focus) selection { background-color: transparent;"
        "  color: inherit; }"
        // The focus frame around a check box's text, inside the control's
        // rectangle: the theme's, on its edge, is cut off there.
        ".platform-peer checkbutton, .platform-peer radiobutton { outline-offset: -2px;"
        "  outline-style: dotted; outline-color: currentColor; }"
        // The theme dims column headers' text as if they were disabled, and
        // makes it bold; a header is the dialog font in the text colour.
        ".platform-peer treeview.view header button { font-weight: normal; color: rgb(" +
        std::to_string(GetRValue(text)) + "," + std::to_string(GetGValue(text)) + "," +
        std::to_string(GetBValue(text)) + "); }";
    GtkCssProvider* p = gtk_css_provider_new();
    gtk_css_provider_load_from_data(p, rules.c_str(), -1, nullptr);
    // The provider applies to the whole screen, so each rule starts with .platform-peer to leave
    // GTK's other windows and dialogs alone.
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(p),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return p;
  }();
  (void)css;
  gtk_style_context_add_class(gtk_widget_get_style_context(wrapper), "platform-peer");
}

// A button wider than its rectangle would make the clipping viewport scroll
// when a click gives it the focus, moving it from under the pointer between
// press and release so that GTK drops the click: its label shrinks instead.
void fit_button_label(GtkWidget* button) {
  if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(button)); child && GTK_IS_LABEL(child))
    gtk_label_set_ellipsize(GTK_LABEL(child), PANGO_ELLIPSIZE_END);
}

// Chooses the widget kind for a control. On false *kind stays unset, and create returns before
// reading it; such a control gets no peer.
bool kind_of(const ControlPeerInfo& info, Kind* kind) {
  const std::u16string& c = info.class_name;
  DWORD style = info.style;
  auto same = [&](const char16_t* name) {
    std::u16string n = name;
    if (n.size() != c.size()) return false;
    // Window class names ignore case, so "BUTTON" must match "Button"; folding ASCII letters is
    // enough for the names compared here.
    auto lower = [](char16_t ch) { return ch >= u'A' && ch <= u'Z' ? ch + 32 : ch; };
    for (size_t i = 0; i < n.size(); ++i)
      if (lower(n[i]) != lower(c[i])) return false;
    return true;
  };
  if (same(u"Button")) {
    // The type is a number in the low bits, not a set of flags, so it is masked out and compared
    // whole.
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON: case BS_DEFPUSHBUTTON: *kind = Kind::push; return true;
      case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
        *kind = Kind::check;
        return true;
      case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: *kind = Kind::radio; return true;
    }
    // Group boxes (which enclose other controls), owner-drawn buttons and the
    // rest: the layer draws them.
    return false;
  }
  if (same(u"Static")) {
    switch (style & SS_TYPEMASK) {
      case SS_LEFT: case SS_CENTER: case SS_RIGHT: case SS_SIMPLE: case SS_LEFTNOWORDWRAP:
        *kind = Kind::label;
        return true;
    }
    return false;  // pictures, frames, owner-drawn: the layer's backing store shows them
  }
  if (same(u"Edit")) {
    *kind = (style & ES_MULTILINE) ? Kind::text : Kind::entry;
    return true;
  }
  if (same(u"ListBox")) {
    *kind = Kind::list;
    return true;
  }
  // Only the report view maps to rows and columns; list views in the other styles get no peer.
  if (same(WC_LISTVIEWW) && (style & LVS_TYPEMASK) == LVS_REPORT) {
    *kind = Kind::report;
    return true;
  }
  return false;
}

// A control's text as a label: '&' marks a mnemonic unless SS_NOPREFIX.
std::string label_text(const std::u16string& text, bool prefix) {
  return prefix ? mnemonic_label(text) : to_utf8(text);
}

// Fetches a string by a pair of messages, one for the length and one for the text. A length of
// zero or an error such as LB_ERR (-1) gives an empty string. For 5 characters the buffer has 6
// units, the last for the terminator, and is then cut to the count returned.
std::u16string text_of(HWND control, UINT get_len, UINT get_text, WPARAM index) {
  LRESULT n = SendMessageW(control, get_len, index, 0);
  if (n <= 0) return {};
  std::u16string s(static_cast<size_t>(n) + 1, u'\0');
  LRESULT got = SendMessageW(control, get_text, index, reinterpret_cast<LPARAM>(s.data()));
  s.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return s;
}

std::u16string list_view_cell(HWND control, int row, int column) {
  // The buffer includes the terminator, so at most 259 units of a cell are shown.
  std::u16string s(260, u'\0');
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = s.data();
  item.cchTextMax = static_cast<int>(s.size());
  SendMessageW(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  // The message's result is not used for the length; the text ends at the first null, and an
  // untouched buffer gives an empty cell.
  s.resize(std::char_traits<char16_t>::length(s.c_str()));
  return s;
}

// A UTF-16 offset into the text as GTK counts it: in characters.
int char_offset(const std::u16string& text, int utf16) {
  int n = 0;
  // Offsets outside the text are clamped: a negative one counts as 0, one past the end as the
  // whole length.
  size_t end = std::min<size_t>(text.size(), static_cast<size_t>(std::max(0, utf16)));
  // A low surrogate is the second half of a character already counted. For 'a', an emoji and 'b',
  // offset 3 covers 'a' and both halves of the emoji, which makes 2 characters.
  for (size_t i = 0; i < end; ++i)
    if (text[i] < 0xDC00 || text[i] > 0xDFFF) ++n;
  return n;
}

// The view takes a reference of its own to the store. The creator's reference stays with the Peer
// until destroy or reload_rows releases it.
GtkWidget* tree_view(GtkListStore* store) {
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  gtk_tree_selection_set_mode(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)),
                              GTK_SELECTION_SINGLE);
  return view;
}

// With PLATFORM_CONTROL_LOG naming a file, every placement of a native
// control is appended to it as "control ID LEFT TOP RIGHT BOTTOM" (client
// coordinates of its top-level window), so that tests driving the desktop
// find controls wherever the dialog font puts them.
void log_placement(HWND control, const RECT& r) {
  static const char* path = std::getenv("PLATFORM_CONTROL_LOG");
  if (!path || !*path) return;
  FILE* f = std::fopen(path, "a");
  if (!f) return;
  std::fprintf(f, "control %d %ld %ld %ld %ld\n", GetDlgCtrlID(control), static_cast<long>(r.left),
               static_cast<long>(r.top), static_cast<long>(r.right), static_cast<long>(r.bottom));
  // Closed after each line, so a test reading the file meanwhile finds the placement already
  // written.
  std::fclose(f);
}

std::u16string window_text(HWND h) {
  std::u16string text(static_cast<size_t>(std::max(0, GetWindowTextLengthW(h))) + 1, u'\0');
  text.resize(static_cast<size_t>(std::max(0, GetWindowTextW(h, text.data(), static_cast<int>(text.size())))));
  return text;
}

// The row index of the selection, or -1 when nothing is selected. The store is a flat list, so the
// first index of the path is the row; the indices belong to the path and must be read before it is
// freed.
int selected_row(GtkTreeSelection* sel) {
  GtkTreeModel* model;
  GtkTreeIter iter;
  if (!gtk_tree_selection_get_selected(sel, &model, &iter)) return -1;
  GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
  int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}

}  // namespace

Peers::~Peers() {
  for (auto& [h, p] : peers_) {
    g_signal_handlers_disconnect_by_data(p.widget, &p);
    if (p.store) g_object_unref(p.store);
  }
}

// Null for a control without a peer, which turns the calls for such controls into no-ops. The
// pointer is good only until the entry is erased.
Peers::Peer* Peers::find(HWND control) {
  auto it = peers_.find(control);
  return it == peers_.end() ? nullptr : &it->second;
}

// The way for user actions to the layer. The program may react by destroying the control, so p
// must not be touched after peer_notify. A pointer passed in value belongs to the calling handler
// and is valid only during the call.
void Peers::notify(Peer& p, UINT code, LPARAM value) {
  if (p.quiet) return;
  input::peer_notify(p.control, code, value);
  backend_.input_arrived();
}

// Returns false, having created nothing, when the top-level window has no surface, the control has
// no matching kind, or it already has a peer. The last case matters because a second widget would
// overwrite the entry that the first one's handlers still point to.
bool Peers::create(const ControlPeerInfo& info) {
  Kind kind;
  Surface* top = backend_.surface(info.top);
  if (!top || !kind_of(info, &kind) || find(info.control)) return false;

  // From here on the address of p is handed to signal handlers and to the wrapper's object data.
  Peer& p = peers_[info.control];
  p.control = info.control;
  p.top = info.top;
  p.owner = this;
  p.kind = kind;
  p.rect = info.rect;
  DWORD style = info.style;
  std::string text = to_utf8(info.text);

  // A scrolled window clips the widget to its rectangle, however small the
  // theme would have it.
  p.wrapper = gtk_scrolled_window_new(nullptr, nullptr);
  // EXTERNAL shows no scroll bars and yet does not force the wrapper to the size of its contents,
  // as NEVER would.
  GtkPolicyType policy = GTK_POLICY_EXTERNAL;
  switch (kind) {
    case Kind::push:
      p.widget = gtk_button_new_with_mnemonic(mnemonic_label(info.text).c_str());
      g_signal_connect(p.widget, "clicked", G_CALLBACK(on_clicked), &p);
      break;
    case Kind::check:
      p.widget = gtk_check_button_new_with_mnemonic(mnemonic_label(info.text).c_str());
      g_signal_connect(p.widget, "clicked", G_CALLBACK(on_clicked), &p);
      break;
    case Kind::radio:
      p.widget = gtk_radio_button_new_with_mnemonic(nullptr, mnemonic_label(info.text).c_str());
      g_signal_connect(p.widget, "clicked", G_CALLBACK(on_clicked), &p);
      break;
    case Kind::group:
      p.widget = gtk_frame_new(nullptr);
      if (!info.text.empty()) {
        GtkWidget* l = gtk_label_new_with_mnemonic(mnemonic_label(info.text).c_str());
        gtk_frame_set_label_widget(GTK_FRAME(p.widget), l);
      }
      break;
    case Kind::label: {
      p.widget = gtk_label_new(nullptr);
      std::string l = label_text(info.text, !(style & SS_NOPREFIX));
      if (style & SS_NOPREFIX)
        gtk_label_set_text(GTK_LABEL(p.widget), l.c_str());
      else
        gtk_label_set_text_with_mnemonic(GTK_LABEL(p.widget), l.c_str());
      DWORD t = style & SS_TYPEMASK;
      float x = t == SS_CENTER ? 0.5f : t == SS_RIGHT ? 1.0f : 0.0f;
      gtk_label_set_xalign(GTK_LABEL(p.widget), x);
      gtk_label_set_yalign(GTK_LABEL(p.widget), 0.0f);
      gtk_label_set_line_wrap(GTK_LABEL(p.widget), t != SS_SIMPLE && t != SS_LEFTNOWORDWRAP);
      gtk_label_set_justify(GTK_LABEL(p.widget), t == SS_CENTER  ? GTK_JUSTIFY_CENTER
                                                 : t == SS_RIGHT ? GTK_JUSTIFY_RIGHT
                                                                 : GTK_JUSTIFY_LEFT);
      break;
    }
    case Kind::entry:
      p.widget = gtk_entry_new();
      gtk_entry_set_text(GTK_ENTRY(p.widget), text.c_str());
      // Without a width in characters an entry asks for a default minimum, which is wider than
      // many dialog fields.
      gtk_entry_set_width_chars(GTK_ENTRY(p.widget), 1);
      gtk_entry_set_visibility(GTK_ENTRY(p.widget), !(style & ES_PASSWORD));
      gtk_editable_set_editable(GTK_EDITABLE(p.widget), !(style & ES_READONLY));
      gtk_entry_set_alignment(GTK_ENTRY(p.widget), (style & ES_CENTER)  ? 0.5f
                                                   : (style & ES_RIGHT) ? 1.0f
                                                                        : 0.0f);
      // Connected after the text is set, so the initial contents are not reported as an edit.
      g_signal_connect(p.widget, "changed", G_CALLBACK(on_entry_changed), &p);
      break;
    case Kind::text: {
      p.widget = gtk_text_view_new();
      GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(p.widget));
      gtk_text_buffer_set_text(b, text.c_str(), -1);
      gtk_text_view_set_editable(GTK_TEXT_VIEW(p.widget), !(style & ES_READONLY));
      // An edit control with a horizontal scroll bar keeps long lines whole; any other wraps them.
      gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(p.widget),
                                  (style & WS_HSCROLL) ? GTK_WRAP_NONE : GTK_WRAP_WORD_CHAR);
      // The buffer sends this signal, not the view, so destroy has to disconnect it separately.
      g_signal_connect(b, "changed", G_CALLBACK(on_buffer_changed), &p);
      policy = GTK_POLICY_AUTOMATIC;
      break;
    }
    case Kind::list:
    case Kind::report:
      // Columns and rows come with the first rows-changed call.
      p.store = gtk_list_store_new(1, G_TYPE_STRING);
      p.widget = tree_view(p.store);
      gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(p.widget),
                                        kind == Kind::report && !(style & LVS_NOCOLUMNHEADER));
      g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(p.widget)), "changed",
                       G_CALLBACK(on_selection_changed), &p);
      g_signal_connect(p.widget, "row-activated", G_CALLBACK(on_row_activated), &p);
      policy = GTK_POLICY_AUTOMATIC;
      // The selection handler is already connected, but reload_rows raises quiet while it fills
      // the store.
      reload_rows(p);
      break;
  }
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(p.wrapper), policy, policy);
  // Lists and edit fields show their scroll bars beside the contents, as
  // long as there is more to scroll to: the theme's overlay indicators appear
  // only under the pointer, and a list longer than its box would look whole.
  gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(p.wrapper), FALSE);
  gtk_scrolled_window_set_shadow_type(
      GTK_SCROLLED_WINDOW(p.wrapper),
      (kind == Kind::list || kind == Kind::report || kind == Kind::text) ? GTK_SHADOW_IN
                                                                          : GTK_SHADOW_NONE);
  if (kind == Kind::push || kind == Kind::check || kind == Kind::radio)
    fit_button_label(p.widget);
  // Buttons, labels and entries cannot scroll by themselves, so GTK puts a viewport between them
  // and the wrapper; the style rules for "viewport" refer to it. Tree and text views go in
  // directly.
  gtk_container_add(GTK_CONTAINER(p.wrapper), p.widget);
  style_peer(p.wrapper);
  if (style & WS_DISABLED) gtk_widget_set_sensitive(p.wrapper, FALSE);
  if (kind == Kind::check || kind == Kind::radio) sync_check(p);
  // on_child_position finds the rectangle through this, so it is set before the wrapper joins the
  // overlay.
  g_object_set_data(G_OBJECT(p.wrapper), "platform-peer", &p);

  GtkOverlay* overlay = top->overlay();
  // One handler serves all peers of an overlay, since it tells them apart by the data on the
  // child; positioned_ remembers which overlays have it.
  if (!positioned_.count(overlay)) {
    positioned_[overlay] =
        g_signal_connect(overlay, "get-child-position", G_CALLBACK(on_child_position), nullptr);
  }
  gtk_widget_show_all(p.wrapper);
  // Must follow show_all, which shows the wrapper too and would reveal a control created hidden.
  gtk_widget_set_visible(p.wrapper, (style & WS_VISIBLE) != 0);
  gtk_overlay_add_overlay(overlay, p.wrapper);
  g_signal_connect(p.widget, "focus-in-event", G_CALLBACK(on_focus_in), &p);
  log_placement(p.control, p.rect);
  return true;
}

// Disconnects first, because tearing down a widget can still emit signals whose data is this Peer.
// Disconnecting covers just the object named, hence the separate calls for the text buffer and the
// tree selection. The entry is erased last, as everything before it reads p.
void Peers::destroy(HWND control) {
  Peer* p = find(control);
  if (!p) return;
  g_signal_handlers_disconnect_by_data(p->widget, p);
  if (p->kind == Kind::text)
    g_signal_handlers_disconnect_by_data(gtk_text_view_get_buffer(GTK_TEXT_VIEW(p->widget)), p);
  if (p->store) {
    g_signal_handlers_disconnect_by_data(gtk_tree_view_get_selection(GTK_TREE_VIEW(p->widget)), p);
    g_object_unref(p->store);
  }
  gtk_widget_destroy(p->wrapper);
  peers_.erase(control);
}

void Peers::destroy_all_of(HWND top) {
  // The handles are collected first, since destroy erases from peers_ and would invalidate the
  // iterator of a loop over it.
  std::vector<HWND> gone;
  for (auto& [h, p] : peers_)
    if (p.top == top) gone.push_back(h);
  for (HWND h : gone) destroy(h);
  for (auto it = positioned_.begin(); it != positioned_.end();) {
    Surface* s = backend_.surface(top);
    if (s && it->first == s->overlay())
      it = positioned_.erase(it);
    else
      ++it;
  }
}

void Peers::set_rect(HWND control, const RECT& rect) {
  if (Peer* p = find(control)) {
    p->rect = rect;
    // The overlay asks on_child_position again at its next layout, which then reads the new
    // rectangle.
    gtk_widget_queue_resize(p->wrapper);
    log_placement(p->control, rect);
  }
}

void Peers::set_text(HWND control, const std::u16string& text) {
  Peer* p = find(control);
  if (!p) return;
  p->quiet = true;
  std::string t = to_utf8(text);
  switch (p->kind) {
    case Kind::push:
    case Kind::check:
    case Kind::radio:
      gtk_button_set_label(GTK_BUTTON(p->widget), mnemonic_label(text).c_str());
      gtk_button_set_use_underline(GTK_BUTTON(p->widget), TRUE);
      // Setting the label makes GTK build a new label widget, so the shrinking has to be set
      // again, after both calls above.
      fit_button_label(p->widget);
      break;
    case Kind::group:
      gtk_frame_set_label(GTK_FRAME(p->widget), text.empty() ? nullptr : to_utf8(text).c_str());
      break;
    case Kind::label:
      gtk_label_set_text_with_mnemonic(GTK_LABEL(p->widget), mnemonic_label(text).c_str());
      break;
    case Kind::entry:
      // Text the entry already shows is left alone, which keeps the user's caret and selection.
      if (t != gtk_entry_get_text(GTK_ENTRY(p->widget)))
        gtk_entry_set_text(GTK_ENTRY(p->widget), t.c_str());
      break;
    case Kind::text:
      gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(p->widget)), t.c_str(), -1);
      break;
    // Rows do not come as window text; set_state reloads them.
    case Kind::list:
    case Kind::report:
      break;
  }
  p->quiet = false;
}

// The meaning of state depends on the kind: check bits for check boxes and radio buttons, and for
// lists either kPeerRowsChanged or the row to select. Other kinds ignore it.
void Peers::set_state(HWND control, int state) {
  Peer* p = find(control);
  if (!p) return;
  p->quiet = true;
  switch (p->kind) {
    case Kind::check:
    case Kind::radio:
      // GTK emits "clicked" for this call as well; with quiet raised on_clicked drops it.
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(p->widget), (state & BST_CHECKED) != 0);
      if (p->kind == Kind::check)
        gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(p->widget),
                                           (state & BST_INDETERMINATE) != 0);
      break;
    case Kind::list:
    case Kind::report:
      // Tested before state is taken as a row, so this code must differ from every row index.
      if (state == kPeerRowsChanged) {
        reload_rows(*p);
      } else {
        GtkTreeSelection* sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(p->widget));
        GtkTreeIter iter;
        // With 3 rows, 0 to 2 select a row; -1 or 3 finds none and clears the selection.
        if (state >= 0 &&
            gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(p->store), &iter, nullptr, state)) {
          gtk_tree_selection_select_iter(sel, &iter);
          GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(p->store), &iter);
          gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(p->widget), path, nullptr, FALSE, 0, 0);
          gtk_tree_path_free(path);
        } else {
          gtk_tree_selection_unselect_all(sel);
        }
      }
      break;
    default:
      break;
  }
  p->quiet = false;
}

void Peers::show(HWND control, bool visible) {
  if (Peer* p = find(control)) gtk_widget_set_visible(p->wrapper, visible);
}

void Peers::focus(HWND control) {
  Peer* p = find(control);
  if (!p || gtk_widget_has_focus(p->widget)) return;
  // The focus signal raised by the grab would otherwise go back to the program as the user's
  // doing.
  p->quiet = true;
  // Focus given by the program leaves an entry's text unselected.
  if (p->kind == Kind::entry)
    gtk_entry_grab_focus_without_selecting(GTK_ENTRY(p->widget));
  else
    gtk_widget_grab_focus(p->widget);
  p->quiet = false;
}

void Peers::set_selection(HWND control, int anchor, int caret) {
  Peer* p = find(control);
  if (!p || (p->kind != Kind::entry && p->kind != Kind::text)) return;
  // The offsets count UTF-16 units of the control's own text, so they are converted by that text
  // and not by the widget's.
  std::u16string text = window_text(control);
  int a = char_offset(text, anchor), c = char_offset(text, caret);
  p->quiet = true;
  if (p->kind == Kind::entry) {
    gtk_editable_select_region(GTK_EDITABLE(p->widget), a, c);
  } else {
    GtkTextView* view = GTK_TEXT_VIEW(p->widget);
    GtkTextBuffer* b = gtk_text_view_get_buffer(view);
    GtkTextIter ia, ic;
    gtk_text_buffer_get_iter_at_offset(b, &ia, a);
    gtk_text_buffer_get_iter_at_offset(b, &ic, c);
    // GTK takes the caret first and the fixed end second, the reverse of the entry's call above;
    // swapped, Shift and an arrow key would extend the wrong end.
    gtk_text_buffer_select_range(b, &ic, &ia);
    gtk_text_view_scroll_mark_onscreen(view, gtk_text_buffer_get_insert(b));
  }
  p->quiet = false;
}

// The rows (and, for the list view, the columns) as the control has them.
void Peers::reload_rows(Peer& p) {
  // Restored at the end instead of cleared, because set_state calls this with quiet already raised
  // and goes on relying on it.
  bool was_quiet = p.quiet;
  p.quiet = true;
  GtkTreeView* view = GTK_TREE_VIEW(p.widget);
  struct Column {
    std::string title;
    int width;
  };
  std::vector<Column> columns;
  if (p.kind == Kind::report) {
    // The column count is not asked for: the indices go up from 0 until the control refuses one.
    for (int c = 0;; ++c) {
      WCHAR title[260] = {};
      LVCOLUMNW col{};
      col.mask = LVCF_TEXT | LVCF_WIDTH;
      col.pszText = title;
      col.cchTextMax = 260;
      if (!SendMessageW(p.control, LVM_GETCOLUMNW, static_cast<WPARAM>(c),
                        reinterpret_cast<LPARAM>(&col)))
        break;
      columns.push_back({to_utf8(title), col.cx});
    }
  }
  // A list box, or a report without columns yet, gets a single untitled column; the width -1
  // leaves its sizing to GTK.
  if (columns.empty()) columns.push_back({"", -1});

  // A list store cannot change its number of columns, so a different count needs a new store and
  // new view columns. With the same count both are kept, and only titles, widths and rows are
  // refreshed.
  if (static_cast<int>(columns.size()) != p.columns) {
    std::vector<GType> types(columns.size(), G_TYPE_STRING);
    GtkListStore* store = gtk_list_store_newv(static_cast<gint>(types.size()), types.data());
    gtk_tree_view_set_model(view, GTK_TREE_MODEL(store));
    // Released after the view has switched to the new store.
    if (p.store) g_object_unref(p.store);
    p.store = store;
    while (GtkTreeViewColumn* c = gtk_tree_view_get_column(view, 0))
      gtk_tree_view_remove_column(view, c);
    for (size_t i = 0; i < columns.size(); ++i) {
      // View column i draws store column i, which is the order the cells are written in below.
      GtkTreeViewColumn* c = gtk_tree_view_column_new_with_attributes(
          columns[i].title.c_str(), gtk_cell_renderer_text_new(), "text", static_cast<gint>(i),
          nullptr);
      gtk_tree_view_append_column(view, c);
    }
    p.columns = static_cast<int>(columns.size());
  }
  for (size_t i = 0; i < columns.size(); ++i) {
    GtkTreeViewColumn* c = gtk_tree_view_get_column(view, static_cast<gint>(i));
    gtk_tree_view_column_set_title(c, columns[i].title.c_str());
    if (columns[i].width >= 0) {
      gtk_tree_view_column_set_sizing(c, GTK_TREE_VIEW_COLUMN_FIXED);
      // A control may report a column width of 0, which becomes 1 pixel here.
      gtk_tree_view_column_set_fixed_width(c, std::max(1, columns[i].width));
      gtk_tree_view_column_set_resizable(c, TRUE);
    }
  }

  // The selection goes with the rows and is not put back here; a set_state call with a row index
  // selects again.
  gtk_list_store_clear(p.store);
  bool report = p.kind == Kind::report;
  // An error result of -1 runs the loop zero times and leaves the list empty.
  LRESULT rows = SendMessageW(p.control, report ? LVM_GETITEMCOUNT : LB_GETCOUNT, 0, 0);
  for (int r = 0; r < rows; ++r) {
    GtkTreeIter iter;
    gtk_list_store_append(p.store, &iter);
    for (int c = 0; c < p.columns; ++c) {
      std::u16string cell = report ? list_view_cell(p.control, r, c)
                                   : text_of(p.control, LB_GETTEXTLEN, LB_GETTEXT,
                                             static_cast<WPARAM>(r));
      gtk_list_store_set(p.store, &iter, c, to_utf8(cell).c_str(), -1);
    }
  }
  p.quiet = was_quiet;
}

// A check box or radio button shows the layer's check state, whatever GTK
// made of the click (a plain BS_CHECKBOX does not toggle by itself).
void Peers::sync_check(Peer& p) {
  bool was_quiet = p.quiet;
  p.quiet = true;
  // BST_INDETERMINATE is 2 and BST_CHECKED is 1, so a state of 2 gives an inactive toggle drawn as
  // inconsistent.
  LRESULT st = SendMessageW(p.control, BM_GETCHECK, 0, 0);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(p.widget), (st & BST_CHECKED) != 0);
  if (p.kind == Kind::check)
    gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(p.widget), (st & BST_INDETERMINATE) != 0);
  p.quiet = was_quiet;
}

// Gives the overlay the place of a peer. FALSE, for a child without peer data, leaves the placing
// to GTK's default.
gboolean Peers::on_child_position(GtkOverlay*, GtkWidget* child, GdkRectangle* alloc, gpointer) {
  auto* p = static_cast<Peer*>(g_object_get_data(G_OBJECT(child), "platform-peer"));
  if (!p) return FALSE;
  alloc->x = p->rect.left;
  alloc->y = p->rect.top;
  // An empty or inverted rectangle still yields one pixel: left 10 and right 10 give a width of 1.
  alloc->width = std::max<int>(1, p->rect.right - p->rect.left);
  alloc->height = std::max<int>(1, p->rect.bottom - p->rect.top);
  return TRUE;
}

void Peers::on_clicked(GtkButton*, gpointer data) {
  auto* p = static_cast<Peer*>(data);
  // Setting a toggle emits "clicked" too. The check in notify would not be enough: without this
  // return, sync_check would lead through here back into itself.
  if (p->quiet) return;
  // The report may end the dialog and the peer with it: only the owner and
  // the handle are used after it.
  Peers* owner = p->owner;
  HWND control = p->control;
  bool checkable = p->kind == Kind::check || p->kind == Kind::radio;
  owner->notify(*p, kPeerClicked, 0);
  if (checkable)
    if (Peer* still = owner->find(control)) owner->sync_check(*still);
}

void Peers::on_entry_changed(GtkEditable* e, gpointer data) {
  auto* p = static_cast<Peer*>(data);
  std::u16string text = to_utf16(gtk_entry_get_text(GTK_ENTRY(e)));
  // The string lives until this handler returns.
  p->owner->notify(*p, kPeerText, reinterpret_cast<LPARAM>(text.c_str()));
}

void Peers::on_buffer_changed(GtkTextBuffer* b, gpointer data) {
  auto* p = static_cast<Peer*>(data);
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(b, &start, &end);
  gchar* t = gtk_text_buffer_get_text(b, &start, &end, FALSE);
  // Edits keep CR LF line ends; the buffer holds the layer's as they are
  // and the user's new lines as LF alone.
  std::u16string text;
  for (char16_t c : to_utf16(t)) {
    // A buffer of "a", CR LF, "b", LF, "c" becomes "a", CR LF, "b", CR LF, "c": only an LF without
    // a CR before it gets one.
    if (c == u'\n' && (text.empty() || text.back() != u'\r')) text += u'\r';
    text += c;
  }
  g_free(t);
  p->owner->notify(*p, kPeerText, reinterpret_cast<LPARAM>(text.c_str()));
}

void Peers::on_selection_changed(GtkTreeSelection* sel, gpointer data) {
  auto* p = static_cast<Peer*>(data);
  // Sends -1 when the selection was cleared.
  p->owner->notify(*p, kPeerSelect, selected_row(sel));
}

gboolean Peers::on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  auto* p = static_cast<Peer*>(data);
  p->owner->notify(*p, kPeerFocus, 0);
  // FALSE lets the widget's own focus handling run as well, such as showing the caret.
  return FALSE;
}

void Peers::on_row_activated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer data) {
  auto* p = static_cast<Peer*>(data);
  // The list is flat, so the first index of the path is the row.
  p->owner->notify(*p, kPeerActivate, gtk_tree_path_get_indices(path)[0]);
}

}  // namespace platform::gtk
