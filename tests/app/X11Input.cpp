/*
 * Drives another program's windows by handing the X server made-up events over one xcb connection,
 * opened in the constructor and closed in the destructor. Each public action parses the window id,
 * gives up on a failed connection or an id of 0, fills in an event and passes it to send, which
 * waits for the server's answer. Clicks and keys take their timestamps from one shared counter,
 * m_time. A false result can come after some of the events have already gone out.
 */
#include "X11Input.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The id xwininfo prints; 0 when it is none.
uint32_t windowId(const QByteArray& window)
{
    bool ok = false;
    // Base 0 lets the prefix decide: "0x1e00007" is read as hex, "31457287" as decimal.
    const uint32_t id = window.toUInt(&ok, 0);
    return ok ? id : 0;
}

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb allocates replies and errors with malloc and leaves freeing them to the caller. A null
// reply, which means the request failed, stays null and tests false.
template <typename Reply>
Owned<Reply> own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

} // namespace

X11Input::X11Input()
    : m_connection(xcb_connect(nullptr, nullptr))
{
    // xcb_connect returns an object even when it fails, so the error state is tested before the
    // setup data is read.
    if (connected())
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

X11Input::~X11Input()
{
    // Needed for a failed connection too, hence no test.
    xcb_disconnect(m_connection);
}

bool X11Input::connected() const
{
    return xcb_connection_has_error(m_connection) == 0;
}

bool X11Input::click(const QByteArray& window, int button, int count)
{
    const uint32_t id = windowId(window);
    if (!connected() || id == 0)
        return false;
    const auto geometry = own(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr));
    // Geometry is relative to the parent, which may be a window manager's frame, so the window's
    // own corner (0, 0) is translated to root coordinates instead.
    const auto origin = own(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, id, m_root, 0, 0), nullptr));
    if (!geometry || !origin)
        return false;
    xcb_button_press_event_t event = {};
    event.detail = static_cast<uint8_t>(button);
    event.root = m_root;
    event.event = id;
    event.event_x = static_cast<int16_t>(geometry->width / 2);
    event.event_y = static_cast<int16_t>(geometry->height / 2);
    // A 200x80 window at (100, 50) on the root gets event position (100, 40) and root position
    // (200, 90).
    event.root_x = static_cast<int16_t>(origin->dst_x + event.event_x);
    event.root_y = static_cast<int16_t>(origin->dst_y + event.event_y);
    event.same_screen = 1;
    // Apart from any earlier click; the presses of one click in quick succession.
    m_time += 10000;
    // On a new object a double click is stamped 10001 to 10004, and the next click starts at
    // 20005.
    for (int i = 0; i < count; ++i) {
        event.response_type = XCB_BUTTON_PRESS;
        event.state = 0;
        event.time = ++m_time;
        if (!send(id, XCB_EVENT_MASK_BUTTON_PRESS, &event))
            return false;
        event.response_type = XCB_BUTTON_RELEASE;
        // X reports the buttons held just before the event: none at the press, this one at the
        // release. Button 3 shifts the mask by two. A button below 1 would make the shift
        // negative.
        event.state = static_cast<uint16_t>(XCB_BUTTON_MASK_1 << (button - 1));
        event.time = ++m_time;
        if (!send(id, XCB_EVENT_MASK_BUTTON_RELEASE, &event))
            return false;
    }
    return true;
}

bool X11Input::type(const QByteArray& window, const QList<uint32_t>& keysyms)
{
    const uint32_t id = windowId(window);
    if (!connected() || id == 0)
        return false;
    for (const uint32_t keysym : keysyms) {
        // Looked up key by key, so the keys before an unmapped symbol have already been typed when
        // this returns false.
        const uint8_t code = keycode(keysym);
        if (code == 0)
            return false;
        xcb_key_press_event_t event = {};
        event.detail = code;
        event.root = m_root;
        event.event = id;
        event.same_screen = 1;
        event.response_type = XCB_KEY_PRESS;
        event.time = ++m_time;
        if (!send(id, XCB_EVENT_MASK_KEY_PRESS, &event))
            return false;
        event.response_type = XCB_KEY_RELEASE;
        event.time = ++m_time;
        if (!send(id, XCB_EVENT_MASK_KEY_RELEASE, &event))
            return false;
    }
    return true;
}

bool X11Input::askToClose(const QByteArray& window)
{
    const uint32_t id = windowId(window);
    if (!connected() || id == 0)
        return false;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    // Both atoms must exist before anything is sent; the && chain below stops at XCB_NONE.
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // No mask: the event goes to the program that made the window.
    return event.type != XCB_NONE && event.data.data32[0] != XCB_NONE && send(id, XCB_EVENT_MASK_NO_EVENT, &event);
}

bool X11Input::send(uint32_t window, uint32_t mask, const void* event)
{
    // The checked form lets xcb_request_check flush the request and wait for its outcome. No error
    // means the server accepted the event, not that a program was listening for it.
    const xcb_void_cookie_t cookie =
        xcb_send_event_checked(m_connection, 0, window, mask, static_cast<const char*>(event));
    const auto error = own(xcb_request_check(m_connection, cookie));
    return !error;
}

uint8_t X11Input::keycode(uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    const auto map = own(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, first, static_cast<uint8_t>(count)), nullptr));
    if (!map || map->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(map.get());
    for (int i = 0; i < length; ++i) {
        // The list holds keysyms_per_keycode symbols for each keycode in turn. With first 8 and 7
        // symbols per keycode, index 15 belongs to keycode 8 + 15 / 7 = 10.
        if (syms[i] == keysym)
            return static_cast<uint8_t>(first + i / map->keysyms_per_keycode);
    }
    return 0;
}

uint32_t X11Input::atom(const char* name)
{
    // The 1 asks only for an atom that already exists, so an unknown name gives XCB_NONE rather
    // than creating it.
    const auto reply = own(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}
