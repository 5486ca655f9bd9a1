/* Prints whether the X server's own screen saver is on: "saver on" or
 * "saver off". */
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <stdio.h>

int main(void) {
  Display* d = XOpenDisplay(NULL);
  if (!d) return 2;
  int event_base, error_base;
  if (!XScreenSaverQueryExtension(d, &event_base, &error_base)) return 3;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  XScreenSaverQueryInfo(d, DefaultRootWindow(d), info);
  printf("saver %s\n", info->state == ScreenSaverOn ? "on" : "off");
  XFree(info);
  XCloseDisplay(d);
  return 0;
}
