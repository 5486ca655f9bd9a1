/* A client message as the desktop's X protocols send them (drag and drop,
 * the system tray, XEmbed): five longs of data, to the window it names. */
#pragma once

#include <X11/Xlib.h>

#include <string.h>

static inline void send_client_message(Display* dpy, Window to, Atom type, long event_mask, long l0, long l1,
                                       long l2, long l3, long l4) {
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.display = dpy;
  ev.xclient.window = to;
  ev.xclient.message_type = type;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = l0;
  ev.xclient.data.l[1] = l1;
  ev.xclient.data.l[2] = l2;
  ev.xclient.data.l[3] = l3;
  ev.xclient.data.l[4] = l4;
  XSendEvent(dpy, to, False, event_mask, &ev);
}
