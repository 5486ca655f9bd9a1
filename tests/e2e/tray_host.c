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

#include "x11_message.h"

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
  send_client_message(dpy, root, manager, StructureNotifyMask, CurrentTime, (long)selection, (long)strip, 0, 0);
  XFlush(dpy);
  printf("strip %lu\n", (unsigned long)strip);
  printf("tray ready\n");

  int docked = 0;
  for (;;) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == ClientMessage && ev.xclient.message_type == opcode &&
        ev.xclient.data.l[1] == kRequestDock) {
      Window icon = (Window)ev.xclient.data.l[2];
      int x = docked++ * kIconSize;
      XSelectInput(dpy, icon, StructureNotifyMask);
      XReparentWindow(dpy, icon, strip, x, 0);
      XResizeWindow(dpy, icon, kIconSize, kIconSize);
      send_client_message(dpy, icon, xembed, NoEventMask, CurrentTime, kEmbeddedNotify, 0, (long)strip, 0);
      XMapRaised(dpy, icon);
      XSync(dpy, False);
      printf("icon %d %d %d %d\n", x, 0, kIconSize, kIconSize);
    }
  }
}
