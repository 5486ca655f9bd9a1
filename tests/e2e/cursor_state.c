/* Prints "cursor hidden" when the pointer's current cursor image is fully
 * transparent, else "cursor shown" (XFixes). */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <stdio.h>

int main(void) {
  Display* dpy = XOpenDisplay(NULL);
  int event_base, error_base;
  if (!dpy || !XFixesQueryExtension(dpy, &event_base, &error_base)) {
    fprintf(stderr, "cursor_state: no display with XFixes\n");
    return 1;
  }
  XFixesCursorImage* c = XFixesGetCursorImage(dpy);
  if (!c) return 1;
  int opaque = 0;
  for (int i = 0; i < c->width * c->height; ++i) opaque |= (c->pixels[i] >> 24) != 0;
  printf("cursor %s\n", opaque ? "shown" : "hidden");
  XFree(c);
  XCloseDisplay(dpy);
  return 0;
}
