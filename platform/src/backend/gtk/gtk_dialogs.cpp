// Message boxes and the common dialogs as native GTK dialogs. Each runs the
// layer's message loop while it is open (run_modal), so the program's timers
// and paints go on underneath.
#include <platform/user_constants.h>
#include <platform/utf.h>

#include "backend/gtk/gtk_backend_impl.h"
#include "backend/gtk/gtk_dialog_text.h"

namespace platform::gtk {
namespace {

// Open-file flags the dialogs act on.
constexpr DWORD kOverwritePrompt = 0x00000002;  // OFN_OVERWRITEPROMPT
constexpr DWORD kFileMustExist = 0x00001000;    // OFN_FILEMUSTEXIST

struct Modal {
  GtkBackend* backend;
  int response = GTK_RESPONSE_NONE;
  bool done = false;
};

void on_response(GtkDialog*, gint response, gpointer data) {
  auto* m = static_cast<Modal*>(data);
  m->response = response;
  m->done = true;
  m->backend->wake_modal();
}

// GTK hands a key to the window's focus widget, which must be realized by
// then. The file chooser gives the focus to its location entry at the first
// character typed, before the entry has been laid out; the next key of fast
// typing would be dropped with a critical warning. Realized at once, it takes
// every key.
void realize_new_focus(GtkWindow* window, GtkWidget* focus, gpointer) {
  if (focus && gtk_widget_get_realized(GTK_WIDGET(window)) && !gtk_widget_get_realized(focus))
    gtk_widget_realize(focus);
}

// Shows the dialog and waits for its answer; GTK_RESPONSE_NONE when a quit
// message ended the wait.
int run_dialog(GtkBackend& backend, GtkWidget* dialog) {
  Modal m{&backend};
  gulong id = g_signal_connect(dialog, "response", G_CALLBACK(on_response), &m);
  // The close box and Esc answer GTK_RESPONSE_DELETE_EVENT; the dialog stays
  // until its owner here destroys it.
  gulong keep = g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_true), nullptr);
  gulong focus = g_signal_connect_after(dialog, "set-focus", G_CALLBACK(realize_new_focus), nullptr);
  gtk_window_present(GTK_WINDOW(dialog));
  bool finished = backend.run_modal(m.done);
  g_signal_handler_disconnect(dialog, id);
  g_signal_handler_disconnect(dialog, keep);
  g_signal_handler_disconnect(dialog, focus);
  return finished ? m.response : GTK_RESPONSE_NONE;
}

GdkRGBA rgba_of(COLORREF c) {
  return {(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0, 1.0};
}

COLORREF colorref_of(const GdkRGBA& c) {
  auto byte = [](double v) { return static_cast<COLORREF>(v * 255.0 + 0.5) & 0xFF; };
  return byte(c.red) | (byte(c.green) << 8) | (byte(c.blue) << 16);
}

void add_filters(GtkFileChooser* chooser, const FileDialogRequest& r) {
  int index = 1;
  for (const auto& [name, patterns] : r.filters) {
    GtkFileFilter* f = gtk_file_filter_new();
    gtk_file_filter_set_name(f, to_utf8(name).c_str());
    for (const std::string& p : glob_patterns(patterns)) gtk_file_filter_add_pattern(f, p.c_str());
    gtk_file_chooser_add_filter(chooser, f);  // takes the floating reference
    if (index++ == r.filter_index) gtk_file_chooser_set_filter(chooser, f);
  }
}

void propose_path(GtkFileChooser* chooser, const FileDialogRequest& r, bool save) {
  char* working = g_get_current_dir();
  ProposedPath p = split_proposed(to_utf8(r.initial), to_utf8(r.initial_dir), working ? working : "");
  g_free(working);
  if (!p.folder.empty() && g_file_test(p.folder.c_str(), G_FILE_TEST_IS_DIR))
    gtk_file_chooser_set_current_folder(chooser, p.folder.c_str());
  if (p.name.empty()) return;
  if (save) {
    gtk_file_chooser_set_current_name(chooser, p.name.c_str());
  } else {
    std::string full = p.folder.empty() ? p.name : p.folder + "/" + p.name;
    if (g_file_test(full.c_str(), G_FILE_TEST_EXISTS))
      gtk_file_chooser_set_filename(chooser, full.c_str());
  }
}

std::optional<std::u16string> file_dialog(GtkBackend& backend, const FileDialogRequest& r,
                                          bool save) {
  std::string title = r.title.empty() ? (save ? "Uložit jako" : "Otevřít") : to_utf8(r.title);
  GtkWidget* d = gtk_file_chooser_dialog_new(
      title.c_str(), backend.gtk_window_of(r.owner),
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Storno",
      GTK_RESPONSE_CANCEL, save ? "_Uložit" : "_Otevřít", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(d);
  gtk_window_set_modal(GTK_WINDOW(d), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, (r.flags & kOverwritePrompt) != 0);
  add_filters(chooser, r);
  propose_path(chooser, r, save);

  std::optional<std::u16string> result;
  for (;;) {
    if (run_dialog(backend, d) != GTK_RESPONSE_ACCEPT) break;
    gchar* chosen = gtk_file_chooser_get_filename(chooser);
    if (!chosen) continue;
    std::string path = chosen;
    g_free(chosen);
    if (save) path = with_default_extension(path, to_utf8(r.default_ext));
    if (!save && (r.flags & kFileMustExist) && !g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
      backend.message_box(nullptr,
                          to_utf16(path + "\nSoubor nebyl nalezen. Zkontrolujte, zda byl zadán "
                                          "správný název souboru."),
                          to_utf16(title), MB_OK | MB_ICONWARNING);
      continue;
    }
    result = to_utf16(path);
    break;
  }
  gtk_widget_destroy(d);
  return result;
}

}  // namespace

std::optional<std::u16string> GtkBackend::open_file_dialog(const FileDialogRequest& r) {
  return file_dialog(*this, r, false);
}

std::optional<std::u16string> GtkBackend::save_file_dialog(const FileDialogRequest& r) {
  return file_dialog(*this, r, true);
}

std::optional<std::u16string> GtkBackend::folder_dialog(const FolderDialogRequest& r) {
  std::string title = r.title.empty() ? "Vyhledat složku" : to_utf8(r.title);
  GtkWidget* d = gtk_file_chooser_dialog_new(
      title.c_str(), gtk_window_of(r.owner), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Storno",
      GTK_RESPONSE_CANCEL, "_Vybrat", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(d);
  gtk_window_set_modal(GTK_WINDOW(d), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  std::string initial = to_utf8(r.initial);
  if (!initial.empty() && g_file_test(initial.c_str(), G_FILE_TEST_IS_DIR))
    gtk_file_chooser_set_current_folder(chooser, initial.c_str());
  std::optional<std::u16string> result;
  if (run_dialog(*this, d) == GTK_RESPONSE_ACCEPT) {
    if (gchar* chosen = gtk_file_chooser_get_filename(chooser)) {
      result = to_utf16(chosen);
      g_free(chosen);
    }
  }
  gtk_widget_destroy(d);
  return result;
}

namespace {

// Enter in the colour dialog chooses the selected colour, as its default button
// does. GTK's swatches take Enter as "select me", and a click selects a swatch
// without moving the focus to it, so a colour clicked and then Enter would pick
// the swatch the focus was left on. A push button keeps Enter for itself, and
// so does the swatch that opens the editor; a field of the editor first takes
// in what was typed there.
gboolean color_dialog_key(GtkWidget* dialog, GdkEventKey* e, gpointer) {
  if (e->keyval != GDK_KEY_Return && e->keyval != GDK_KEY_KP_Enter && e->keyval != GDK_KEY_ISO_Enter)
    return FALSE;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
  if (focus && GTK_IS_BUTTON(focus)) return FALSE;
  if (focus && g_object_class_find_property(G_OBJECT_GET_CLASS(focus), "selectable")) {
    gboolean selectable = TRUE;
    g_object_get(focus, "selectable", &selectable, nullptr);
    if (!selectable) return FALSE;
  }
  if (focus && GTK_IS_ENTRY(focus)) gtk_window_propagate_key_event(GTK_WINDOW(dialog), e);
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  return TRUE;
}

}  // namespace

std::optional<COLORREF> GtkBackend::color_dialog(ColorDialogRequest& r) {
  GtkWidget* d = gtk_color_chooser_dialog_new("Barva", gtk_window_of(r.owner));
  GtkColorChooser* chooser = GTK_COLOR_CHOOSER(d);
  gtk_window_set_modal(GTK_WINDOW(d), TRUE);
  g_signal_connect(d, "key-press-event", G_CALLBACK(color_dialog_key), nullptr);
  gtk_color_chooser_set_use_alpha(chooser, FALSE);
  // The program's 16 custom colours as a palette of their own, above GTK's.
  GdkRGBA custom[16];
  for (int i = 0; i < 16; ++i) custom[i] = rgba_of(r.custom[i]);
  gtk_color_chooser_add_palette(chooser, GTK_ORIENTATION_HORIZONTAL, 8, 16, custom);
  GdkRGBA initial = rgba_of(r.initial);
  gtk_color_chooser_set_rgba(chooser, &initial);

  std::optional<COLORREF> result;
  if (run_dialog(*this, d) == GTK_RESPONSE_OK) {
    GdkRGBA chosen;
    gtk_color_chooser_get_rgba(chooser, &chosen);
    result = colorref_of(chosen);
    // A colour made in the editor joins the custom colours, as the newest.
    gboolean edited = FALSE;
    g_object_get(d, "show-editor", &edited, nullptr);
    if (edited) add_custom_color(r.custom, *result);
  }
  gtk_widget_destroy(d);
  return result;
}

int GtkBackend::message_box(HWND owner, const std::u16string& text, const std::u16string& caption,
                            UINT style) {
  GtkMessageType type = GTK_MESSAGE_OTHER;
  const char* icon = nullptr;
  switch (style & MB_ICONMASK) {
    case MB_ICONERROR: type = GTK_MESSAGE_ERROR, icon = "dialog-error"; break;
    case MB_ICONQUESTION: type = GTK_MESSAGE_QUESTION, icon = "dialog-question"; break;
    case MB_ICONWARNING: type = GTK_MESSAGE_WARNING, icon = "dialog-warning"; break;
    case MB_ICONINFORMATION: type = GTK_MESSAGE_INFO, icon = "dialog-information"; break;
  }
  GtkWidget* d = gtk_message_dialog_new(gtk_window_of(owner), GTK_DIALOG_MODAL, type,
                                        GTK_BUTTONS_NONE, "%s", to_utf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(d), to_utf8(caption).c_str());
  if (icon) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(d), image);
    gtk_widget_show(image);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  MessageBoxButtons buttons = message_box_buttons(style);
  for (const auto& b : buttons.list) gtk_dialog_add_button(GTK_DIALOG(d), b.label, b.id);
  gtk_dialog_set_default_response(GTK_DIALOG(d), buttons.default_id);
  if (!buttons.close_id) gtk_window_set_deletable(GTK_WINDOW(d), FALSE);
  if (style & (MB_SETFOREGROUND | MB_TOPMOST | MB_SYSTEMMODAL))
    gtk_window_set_keep_above(GTK_WINDOW(d), TRUE);

  int answer = 0;
  for (;;) {
    int response = run_dialog(*this, d);
    if (response > 0) {
      answer = response;
      break;
    }
    if (response == GTK_RESPONSE_NONE) {
      // A quit message: the box goes away with the program.
      answer = buttons.close_id ? buttons.close_id : buttons.default_id;
      break;
    }
    if (buttons.close_id) {  // the close box or Esc
      answer = buttons.close_id;
      break;
    }
  }
  gtk_widget_destroy(d);
  return answer;
}

}  // namespace platform::gtk
