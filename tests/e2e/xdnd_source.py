"""A drag source that speaks the XDND protocol (version 5) to a window, as a
file manager does when files are dragged onto it: XdndEnter, XdndPosition,
XdndDrop, with the files as text/uri-list handed over through the
XdndSelection. Needs python3-xlib.
"""

import select
import time
import urllib.parse

from Xlib import X, Xatom, display as xdisplay
from Xlib.protocol import event

from x11_driver import STEP_TIMEOUT, Failure

XDND_VERSION = 5


def uri_list(paths):
    return "".join("file://" + urllib.parse.quote(path) + "\r\n" for path in paths).encode()


class DragSource:
    def __init__(self, display_name):
        self.display = xdisplay.Display(display_name)
        self.root = self.display.screen().root
        self.atom = {name: self.display.intern_atom(name) for name in (
            "XdndAware", "XdndEnter", "XdndPosition", "XdndStatus", "XdndDrop", "XdndFinished",
            "XdndLeave", "XdndSelection", "XdndActionCopy", "TARGETS", "text/uri-list")}
        self.window = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.data = b""

    def close(self):
        self.window.destroy()
        self.display.close()

    def send(self, target, kind, values):
        message = event.ClientMessage(window=target, client_type=self.atom[kind],
                                      data=(32, (values + [0] * 5)[:5]))
        target.send_event(message, event_mask=0)
        self.display.flush()

    def serve(self, request):
        """Hands the files to a window that asks for them."""
        uri = self.atom["text/uri-list"]
        if request.target == uri:
            request.requestor.change_property(request.property, uri, 8, self.data)
            answer = request.property
        elif request.target == self.atom["TARGETS"]:
            request.requestor.change_property(request.property, Xatom.ATOM, 32, [uri])
            answer = request.property
        else:
            answer = X.NONE
        notify = event.SelectionNotify(time=request.time, requestor=request.requestor,
                                       selection=request.selection, target=request.target,
                                       property=answer)
        request.requestor.send_event(notify, event_mask=0)
        self.display.flush()

    def wait_for_message(self, kind):
        """Serves requests for the files until the target sends `kind`;
        gives its five values."""
        deadline = time.monotonic() + STEP_TIMEOUT
        while True:
            while self.display.pending_events():
                received = self.display.next_event()
                if received.type == X.SelectionRequest:
                    self.serve(received)
                elif (received.type == X.ClientMessage
                      and received.client_type == self.atom[kind]):
                    return list(received.data[1])
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure(f"the window sent no {kind}")
            select.select([self.display.fileno()], [], [], min(left, 0.1))

    def drop(self, window_id, paths):
        """Drags `paths` onto the middle of the window and drops them there;
        fails unless the window takes them."""
        target = self.display.create_resource_object("window", int(window_id))
        aware = target.get_full_property(self.atom["XdndAware"], Xatom.ATOM)
        if aware is None:
            raise Failure("the window does not take drops (no XdndAware)")
        self.data = uri_list(paths)
        self.window.set_selection_owner(self.atom["XdndSelection"], X.CurrentTime)
        geometry = target.get_geometry()
        origin = target.translate_coords(self.root, 0, 0)
        x = -origin.x + geometry.width // 2
        y = -origin.y + geometry.height // 2
        source = self.window.id
        self.send(target, "XdndEnter", [source, XDND_VERSION << 24, self.atom["text/uri-list"]])
        self.send(target, "XdndPosition",
                  [source, 0, (x << 16) | y, X.CurrentTime, self.atom["XdndActionCopy"]])
        status = self.wait_for_message("XdndStatus")
        if not status[1] & 1:
            self.send(target, "XdndLeave", [source])
            raise Failure("the window refused the drag of " + ", ".join(paths))
        self.send(target, "XdndDrop", [source, 0, X.CurrentTime])
        self.wait_for_message("XdndFinished")
