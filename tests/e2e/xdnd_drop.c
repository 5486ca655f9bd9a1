/* Drops files onto the window under a point of the screen, the way a file
 * manager does: the XDND protocol, offering the files as text/uri-list.
 *
 *   xdnd_drop X Y FILE...
 *
 * Exit code 0 once the target reported the drop finished, 2 when the target
 * refused it, 3 when no window there takes drops, 1 on a time-out or error. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

#include "x11_message.h"

/* The highest protocol version spoken here, and how long the target may take from the first
   position message to its "finished". */
enum { kMaxVersion = 5, kTimeoutMs = 10000 };

static Display* dpy;
/* A window that is never mapped: it owns the drag selection, names the sender in each message and
   receives the target's replies. */
static Window source;
static Atom a_aware, a_enter, a_position, a_status, a_leave, a_drop, a_finished,
    a_selection, a_copy, a_uri_list, a_targets;

/* Has to run before any other function that uses these atoms. False creates an atom the server
   does not know yet, so none of them is None. */
static void intern_atoms(void) {
  a_aware = XInternAtom(dpy, "XdndAware", False);
  a_enter = XInternAtom(dpy, "XdndEnter", False);
  a_position = XInternAtom(dpy, "XdndPosition", False);
  a_status = XInternAtom(dpy, "XdndStatus", False);
  a_leave = XInternAtom(dpy, "XdndLeave", False);
  a_drop = XInternAtom(dpy, "XdndDrop", False);
  a_finished = XInternAtom(dpy, "XdndFinished", False);
  a_selection = XInternAtom(dpy, "XdndSelection", False);
  a_copy = XInternAtom(dpy, "XdndActionCopy", False);
  a_uri_list = XInternAtom(dpy, "text/uri-list", False);
  a_targets = XInternAtom(dpy, "TARGETS", False);
}

/* The XDND version a window announces, 0 when it takes no drops. */
static int aware_version(Window w) {
  Atom type;
  int format;
  unsigned long count, rest;
  unsigned char* data = NULL;
  int version = 0;
  /* Asks for a single item. Xlib hands format 32 data over as unsigned longs, even where a long
     has 64 bits, hence the cast below. */
  if (XGetWindowProperty(dpy, w, a_aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                         &rest, &data) == Success &&
      type == XA_ATOM && format == 32 && count == 1)
    version = (int)*(unsigned long*)data;
  if (data) XFree(data);
  return version;
}

/* Walks down from the root to the innermost XdndAware window under (x, y). */
static Window find_target(int x, int y, int* version) {
  Window root = DefaultRootWindow(dpy), w = root, child;
  Window found = None;
  int wx, wy;
  while (XTranslateCoordinates(dpy, root, w, x, y, &wx, &wy, &child)) {
    int v = aware_version(w);
    /* The first aware window on the way down ends the walk; windows nested inside it are not
       asked. */
    if (v > 0) {
      found = w;
      *version = v;
      break;
    }
    /* No child under the point means the bottom is reached, and the result is None. */
    if (child == None) break;
    w = child;
  }
  return found;
}

/* A server timestamp: the time of a property change on our own window. */
static Time server_time(void) {
  XEvent ev;
  unsigned char zero = 0;
  XSelectInput(dpy, source, PropertyChangeMask);
  /* Appending zero bytes leaves the property's content alone but still raises the PropertyNotify
     that carries the time. The event mask has to be selected before, or XWindowEvent would wait
     forever. */
  XChangeProperty(dpy, source, XA_WM_NAME, XA_STRING, 8, PropModeAppend, &zero, 0);
  XWindowEvent(dpy, source, PropertyChangeMask, &ev);
  return ev.xproperty.time;
}

static void send_client(Window target, Atom type, long l1, long l2, long l3, long l4) {
  /* The source window fills the first of the five longs, where XDND messages carry their sender. */
  send_client_message(dpy, target, type, NoEventMask, (long)source, l1, l2, l3, l4);
  /* The process ends right after the leave message without closing the display, so an unflushed
     message would be lost. */
  XFlush(dpy);
}

/* file:// URIs, one a line ending in CR LF; bytes outside the unreserved set
 * are percent-encoded. */
static char* uri_list(int count, char** files) {
  size_t cap = 1, len = 0;
  for (int i = 0; i < count; i++) cap += 7 + 3 * strlen(files[i]) + 2 + 4096;
  char* out = malloc(cap);
  if (!out) return NULL;
  for (int i = 0; i < count; i++) {
    char path[4096];
    const char* p = files[i];
    /* A file URI needs an absolute path. realpath also resolves symbolic links, which an absolute
       argument keeps. */
    if (p[0] != '/') {
      if (!realpath(p, path)) snprintf(path, sizeof path, "%s", p);
      p = path;
    }
    len += (size_t)sprintf(out + len, "file://");
    /* Unsigned bytes keep the escape at two digits: "ř" is C5 99 in UTF-8 and becomes %C5%99,
       where a negative char would print as FFFFFFC5. A blank becomes %20. */
    for (const unsigned char* c = (const unsigned char*)p; *c; c++) {
      if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
          strchr("/-_.~", *c))
        out[len++] = (char)*c;
      else
        len += (size_t)sprintf(out + len, "%%%02X", *c);
    }
    out[len++] = '\r';
    out[len++] = '\n';
  }
  out[len] = 0;
  return out;
}

static void answer_request(const XSelectionRequestEvent* req, const char* uris) {
  XEvent reply;
  memset(&reply, 0, sizeof reply);
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = req->requestor;
  reply.xselection.selection = req->selection;
  reply.xselection.target = req->target;
  reply.xselection.time = req->time;
  /* Old clients may leave the property out; by convention the target's name then serves as the
     property. */
  Atom property = req->property != None ? req->property : req->target;
  /* Stays None for a target that is not offered, which tells the requestor that the conversion was
     refused. */
  reply.xselection.property = None;
  if (req->target == a_uri_list) {
    XChangeProperty(dpy, req->requestor, property, a_uri_list, 8, PropModeReplace,
                    (const unsigned char*)uris, (int)strlen(uris));
    reply.xselection.property = property;
  } else if (req->target == a_targets) {
    /* Format 32 data is passed to Xlib as longs, and an Atom is one, so the array can be handed
       over as it is. */
    Atom offered[2] = {a_targets, a_uri_list};
    XChangeProperty(dpy, req->requestor, property, XA_ATOM, 32, PropModeReplace,
                    (const unsigned char*)offered, 2);
    reply.xselection.property = property;
  }
  /* Sent after the property is written, as the requestor reads the property on this notice. */
  XSendEvent(dpy, req->requestor, False, NoEventMask, &reply);
  XFlush(dpy);
}

static long now_ms(void) {
  struct timespec ts;
  /* The monotonic clock keeps the deadline right when the system time is changed. */
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s X Y FILE...\n", argv[0]);
    return 1;
  }
  int x = atoi(argv[1]), y = atoi(argv[2]);
  dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "xdnd_drop: cannot open the display\n");
    return 1;
  }
  intern_atoms();
  char* uris = uri_list(argc - 3, argv + 3);
  if (!uris) return 1;

  source = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), -10, -10, 1, 1, 0, 0, 0);
  /* One server time serves the selection, the position and the drop, so the target can ask for the
     data with the time at which it was owned. */
  Time t = server_time();
  XSetSelectionOwner(dpy, a_selection, source, t);
  /* XSetSelectionOwner reports no failure; only asking for the owner shows whether it worked. */
  if (XGetSelectionOwner(dpy, a_selection) != source) {
    fprintf(stderr, "xdnd_drop: cannot own the drag selection\n");
    return 1;
  }

  int version = 0;
  Window target = find_target(x, y, &version);
  if (target == None) {
    fprintf(stderr, "xdnd_drop: no window at (%d, %d) takes drops\n", x, y);
    return 3;
  }
  /* Both sides speak the lower of their two versions. */
  if (version > kMaxVersion) version = kMaxVersion;
  printf("xdnd_drop: target 0x%lx, version %d\n", (unsigned long)target, version);

  /* The version sits in the top byte, 5 giving 0x05000000. The low bit stays 0: no more than three
     types, all listed in this message. */
  send_client(target, a_enter, (long)version << 24, (long)a_uri_list, None, None);
  /* The point is packed into one long, x above y: 300, 200 gives 0x012C00C8. */
  send_client(target, a_position, 0, ((long)x << 16) | (y & 0xffff), (long)t, (long)a_copy);

  int dropped = 0;
  long deadline = now_ms() + kTimeoutMs;
  int fd = ConnectionNumber(dpy);
  while (now_ms() < deadline) {
    /* Empties Xlib's queue before select, which sees only the socket and not events that were
       already read from it. */
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      /* The target may ask for the data before or after the drop, so requests are answered at any
         stage. */
      if (ev.type == SelectionRequest) {
        answer_request(&ev.xselectionrequest, uris);
      } else if (ev.type == ClientMessage && ev.xclient.message_type == a_status && !dropped) {
        /* Bit 0 of the status says whether the target would take the drop at this point. */
        if (!(ev.xclient.data.l[1] & 1)) {
          fprintf(stderr, "xdnd_drop: the target refused the drop\n");
          send_client(target, a_leave, 0, 0, 0, 0);
          return 2;
        }
        send_client(target, a_drop, 0, (long)t, 0, 0);
        /* A target may send several status messages; the drop must go out only once. */
        dropped = 1;
      } else if (ev.type == ClientMessage && ev.xclient.message_type == a_finished) {
        printf("xdnd_drop: finished\n");
        free(uris);
        XCloseDisplay(dpy);
        return 0;
      }
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    /* Wakes at least every 100 ms to check the deadline. Both the set and the time are filled anew
       each round because select may change them. */
    struct timeval tv = {0, 100000};
    select(fd + 1, &fds, NULL, NULL, &tv);
  }
  fprintf(stderr, "xdnd_drop: no answer from the target\n");
  return 1;
}
