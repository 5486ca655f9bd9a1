/* A settings panel's preview area for the end-to-end tests: a plain
 * 320 x 240 window at (100, 100) of the screen, filled dark grey, whose id
 * it prints as "panel ID" (decimal) once it is mapped. Runs until killed. */
#include <X11/Xlib.h>

#include <stdio.h>

int main(void) {
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "preview_host: cannot open the display\n");
    return 1;
  }
  setvbuf(stdout, NULL, _IOLBF, 0);
  int screen = DefaultScreen(dpy);
  XSetWindowAttributes a;
  a.background_pixel = 0x404040;
  a.override_redirect = True;
  Window panel = XCreateWindow(dpy, RootWindow(dpy, screen), 100, 100, 320, 240, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
  XSelectInput(dpy, panel, StructureNotifyMask);
  XMapWindow(dpy, panel);
  for (;;) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == MapNotify && e.xmap.window == panel) printf("panel %lu\n", (unsigned long)panel);
  }
}
