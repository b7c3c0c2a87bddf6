// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeepAbove.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(Q_OS_LINUX) && QT_CONFIG(xcb) && __has_include(<xcb/xcb.h>)
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {
// Looks a name up on the X server and waits for the answer, one round trip per call. The 0 passed
// as only_if_exists makes the server create a missing atom, so XCB_ATOM_NONE comes back only when
// the request itself fails.
xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb hands over a malloc'ed reply that the caller must free; after a failure it is null,
    // which free accepts.
    std::free(reply);
    return atom;
}
} // namespace

void KeepAbove(QWindow *window)
{
    // Only on the X11 platform: the offscreen one answers as X11 too, with
    // no connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->handle()
        || !window->isVisible())
        return;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t above = Atom(connection, "_NET_WM_STATE_ABOVE");
    if (!screen || state == XCB_ATOM_NONE || above == XCB_ATOM_NONE)
        return;
    // The request of the window-manager specification: add (1) the state,
    // from an application (source 1).
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 means the data is read as five 32-bit values. The initialiser zeroed them, so
    // data32[2] stays 0: no second state to change.
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = state;
    event.data.data32[0] = 1;
    event.data.data32[1] = above;
    event.data.data32[3] = 1;
    // Sent to the root window with the substructure masks, the event reaches the window manager,
    // which listens there, rather than the window itself.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

void StayOver(QWindow *window, QWindow *owner)
{
    if (!window)
        return;
    // Set before the platform checks, so the link is kept even while the window has no native
    // handle.
    window->setTransientParent(owner);
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->handle())
        return;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // An owner without a native window counts as no owner: winId() would create one just to name
    // it.
    if (owner && owner->handle()) {
        const auto ownerId = static_cast<xcb_window_t>(owner->winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    } else {
        xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    // xcb only queues requests; without the flush the change could wait in the buffer.
    xcb_flush(connection);
}
#else
void KeepAbove(QWindow *) {}
void StayOver(QWindow *window, QWindow *owner)
{
    if (window)
        window->setTransientParent(owner);
}
#endif
