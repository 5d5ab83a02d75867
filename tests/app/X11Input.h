#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

struct xcb_connection_t;

// Input for another program's windows on the X server of $DISPLAY, sent as
// the events a mouse, a keyboard or a window manager would cause: a button
// clicked on a window, keys typed into it, a request to close it. Windows
// are named by their ids as xwininfo prints them ("0x1e00007").
class X11Input {
public:
    X11Input();
    ~X11Input();
    X11Input(const X11Input&) = delete;
    X11Input& operator=(const X11Input&) = delete;

    bool connected() const;
    // `button` (1 left, 3 right) pressed and released `count` times over the
    // middle of the window, in quick succession (twice: a double click).
    bool click(const QByteArray& window, int button, int count = 1);
    // Each key, by its key symbol (XK_Up is 0xff52), pressed and released.
    bool type(const QByteArray& window, const QList<uint32_t>& keysyms);
    // The window manager's close request, as a window's close button sends it.
    bool askToClose(const QByteArray& window);

private:
    bool send(uint32_t window, uint32_t mask, const void* event);
    uint8_t keycode(uint32_t keysym);
    uint32_t atom(const char* name);

    xcb_connection_t* m_connection;
    uint32_t m_root = 0;
    // The events' own clock, in milliseconds.
    uint32_t m_time = 0;
};
