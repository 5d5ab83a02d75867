#pragma once

// Sets `field` to `value`; true when that changed it. Models publish a
// change only when a value really changed:
//     if (changeTo(m_tab, tab)) emit changed();
template <class T>
bool changeTo(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
