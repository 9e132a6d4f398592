#pragma once
// Which key of the PC keyboard a Qt key event stands for, as the virtual-key
// code the monitor's key texts are keyed by (8 Backspace, 48 to 57 the digit
// keys, 65 to 90 the letter keys, 96 to 111 the keypad, 112 to 135 F1 to F24,
// 186 to 222 the punctuation keys, ...).
//
// A keyboard wedge types by key position, as a US keyboard has them: the
// terminal presses the key that carries "2" and holds Shift to send an at
// sign. So the keys of the main block (digits, letters, punctuation) are
// told by their position wherever the platform reports one (the X11 and
// Wayland key codes, which are the Linux input codes plus 8), whatever
// layout the PC uses; elsewhere by the symbol Qt reports, read back to the
// US key that carries it (Shift+2 reports "@", which is the 2 key). Keypad
// keys are told by Qt's keypad modifier, all others by Qt's key, which does
// not depend on the layout.

class QKeyEvent;

namespace kovra {

// The virtual-key code of the event's key; 0 for a key the monitor does not
// know (a key without a code on the classic keyboard).
int monitor_virtual_key(const QKeyEvent& event);

// The same from the parts of an event: Qt's key, its modifiers, the
// platform's key code (0 when it gives none) and whether that code is an
// X11/Wayland key code.
int monitor_virtual_key(int qt_key, bool keypad, unsigned native_scan_code, bool scan_code_is_xkb);

// Whether Caps Lock is on, as far as a key event shows it: a letter key's
// text is upper case when Caps Lock and Shift disagree. -1 when the event
// does not tell (no letter in its text), else 0 or 1.
int caps_lock_shown_by(const QKeyEvent& event, bool shift_held);

} // namespace kovra
