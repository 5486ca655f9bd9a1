/* A system tray for the end-to-end tests: owns the screen's tray selection,
 * docks the icons that ask (the XEmbed tray protocol) side by side in a strip
 * at the top-left corner of the screen, and prints for each
 *   icon X Y W H
 * (its place in root coordinates) once it is shown. The strip's own window
 * id comes first, as "strip ID" (decimal). Runs until killed. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kIconSize = 24, kRequestDock = 0, kEmbeddedNotify = 0 };

int main(void) {
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "tray_host: cannot open the display\n");
    return 1;
  }
  setvbuf(stdout, NULL, _IOLBF, 0);
  int screen = DefaultScreen(dpy);
  Window root = RootWindow(dpy, screen);
  char name[64];
  snprintf(name, sizeof name, "_NET_SYSTEM_TRAY_S%d", screen);
  Atom selection = XInternAtom(dpy, name, False);
  Atom opcode = XInternAtom(dpy, "_NET_SYSTEM_TRAY_OPCODE", False);
  Atom manager = XInternAtom(dpy, "MANAGER", False);
  Atom xembed = XInternAtom(dpy, "_XEMBED", False);
  Atom orientation = XInternAtom(dpy, "_NET_SYSTEM_TRAY_ORIENTATION", False);

  XSetWindowAttributes a;
  a.background_pixel = 0x404040;
  a.override_redirect = True;
  Window strip = XCreateWindow(dpy, root, 0, 0, 8 * kIconSize, kIconSize, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
  long horizontal = 0;
  XChangeProperty(dpy, strip, orientation, XA_CARDINAL, 32, PropModeReplace,
                  (unsigned char*)&horizontal, 1);
  XSelectInput(dpy, strip, SubstructureNotifyMask | StructureNotifyMask);
  XMapRaised(dpy, strip);

  XSetSelectionOwner(dpy, selection, strip, CurrentTime);
  if (XGetSelectionOwner(dpy, selection) != strip) {
    fprintf(stderr, "tray_host: another tray runs\n");
    return 1;
  }
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = root;
  ev.xclient.message_type = manager;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = CurrentTime;
  ev.xclient.data.l[1] = (long)selection;
  ev.xclient.data.l[2] = (long)strip;
  XSendEvent(dpy, root, False, StructureNotifyMask, &ev);
  XFlush(dpy);
  printf("strip %lu\n", (unsigned long)strip);
  printf("tray ready\n");

  int docked = 0;
  for (;;) {
    XNextEvent(dpy, &ev);
    if (ev.type == ClientMessage && ev.xclient.message_type == opcode &&
        ev.xclient.data.l[1] == kRequestDock) {
      Window icon = (Window)ev.xclient.data.l[2];
      int x = docked++ * kIconSize;
      XSelectInput(dpy, icon, StructureNotifyMask);
      XReparentWindow(dpy, icon, strip, x, 0);
      XResizeWindow(dpy, icon, kIconSize, kIconSize);
      XEvent notify;
      memset(&notify, 0, sizeof notify);
      notify.xclient.type = ClientMessage;
      notify.xclient.window = icon;
      notify.xclient.message_type = xembed;
      notify.xclient.format = 32;
      notify.xclient.data.l[0] = CurrentTime;
      notify.xclient.data.l[1] = kEmbeddedNotify;
      notify.xclient.data.l[3] = (long)strip;
      notify.xclient.data.l[4] = 0;
      XSendEvent(dpy, icon, False, NoEventMask, &notify);
      XMapRaised(dpy, icon);
      XSync(dpy, False);
      printf("icon %d %d %d %d\n", x, 0, kIconSize, kIconSize);
    }
  }
}
