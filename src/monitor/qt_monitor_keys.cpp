#include "monitor/qt_monitor_keys.h"

#include "monitor/key_translation.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <array>
#include <utility>

namespace kovra {

namespace {

// The main block of a US keyboard by Linux input code: the keys whose
// symbols depend on the layout. Codes are those of linux/input-event-codes.h.
int main_block_key(unsigned input_code)
{
    static const std::array<std::pair<unsigned, int>, 48> keys = {{
        {2, '1'},
        {3, '2'},
        {4, '3'},
        {5, '4'},
        {6, '5'},
        {7, '6'},
        {8, '7'},
        {9, '8'},
        {10, '9'},
        {11, '0'},
        {12, 189},
        {13, 187},
        {16, 'Q'},
        {17, 'W'},
        {18, 'E'},
        {19, 'R'},
        {20, 'T'},
        {21, 'Y'},
        {22, 'U'},
        {23, 'I'},
        {24, 'O'},
        {25, 'P'},
        {26, 219},
        {27, 221},
        {30, 'A'},
        {31, 'S'},
        {32, 'D'},
        {33, 'F'},
        {34, 'G'},
        {35, 'H'},
        {36, 'J'},
        {37, 'K'},
        {38, 'L'},
        {39, 186},
        {40, 222},
        {41, 192},
        {43, 220},
        {44, 'Z'},
        {45, 'X'},
        {46, 'C'},
        {47, 'V'},
        {48, 'B'},
        {49, 'N'},
        {50, 'M'},
        {51, 188},
        {52, 190},
        {53, 191},
        // The extra key of ISO keyboards beside the left Shift.
        {86, 226},
    }};
    for (const auto& [code, key] : keys)
        if (code == input_code)
            return key;
    return 0;
}

// A key of the main block by the symbol Qt reports, read back to the US key
// that carries it, shifted or not.
int main_block_symbol(int qt_key)
{
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)
        return 'A' + (qt_key - Qt::Key_A);
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
        return '0' + (qt_key - Qt::Key_0);
    switch (qt_key) {
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        return 0;
    }
}

// Keys that are the same on every layout.
int layout_free_key(int qt_key)
{
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24)
        return 112 + (qt_key - Qt::Key_F1);
    switch (qt_key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return static_cast<int>(vk::shift);
    case Qt::Key_Control:
        return static_cast<int>(vk::control);
    case Qt::Key_Alt:
        return static_cast<int>(vk::menu);
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return static_cast<int>(vk::capital);
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Select:
        return 41;
    case Qt::Key_Execute:
        return 43;
    case Qt::Key_Print:
    case Qt::Key_SysReq:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_Super_L:
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Super_R:
        return 92;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_Sleep:
        return 95;
    case Qt::Key_NumLock:
        return static_cast<int>(vk::numlock);
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Back:
        return 166;
    case Qt::Key_Forward:
        return 167;
    case Qt::Key_Refresh:
        return 168;
    case Qt::Key_Stop:
        return 169;
    case Qt::Key_Search:
        return 170;
    case Qt::Key_Favorites:
        return 171;
    case Qt::Key_HomePage:
        return 172;
    case Qt::Key_VolumeMute:
        return 173;
    case Qt::Key_VolumeDown:
        return 174;
    case Qt::Key_VolumeUp:
        return 175;
    case Qt::Key_MediaNext:
        return 176;
    case Qt::Key_MediaPrevious:
        return 177;
    case Qt::Key_MediaStop:
        return 178;
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause:
        return 179;
    case Qt::Key_LaunchMail:
        return 180;
    default:
        return 0;
    }
}

// A key of the numeric keypad. With Num Lock off its keys report the
// cursor keys, which keep their own codes, as on the classic keyboard.
int keypad_key(int qt_key, unsigned input_code)
{
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
        return 96 + (qt_key - Qt::Key_0);
    switch (qt_key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Slash:
        return 111;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        // The decimal key gives a comma in some layouts; the keypad comma
        // of some keyboards is the separator key.
        if (input_code == 83)
            return 110;
        if (input_code == 121)
            return 108;
        return qt_key == Qt::Key_Period ? 110 : 108;
    default:
        return layout_free_key(qt_key);
    }
}

bool platform_reports_xkb_codes()
{
    const QString name = QGuiApplication::platformName();
    return name.startsWith("xcb") || name.startsWith("wayland");
}

} // namespace

int monitor_virtual_key(int qt_key, bool keypad, unsigned native_scan_code, bool scan_code_is_xkb)
{
    const unsigned input_code =
        scan_code_is_xkb && native_scan_code >= 8 ? native_scan_code - 8 : 0;
    if (keypad)
        return keypad_key(qt_key, input_code);
    if (input_code != 0) {
        if (const int key = main_block_key(input_code))
            return key;
    }
    if (qt_key == Qt::Key_AltGr)
        return static_cast<int>(vk::menu);
    if (const int key = layout_free_key(qt_key))
        return key;
    // No position reported (or one outside the main block): the symbol.
    return main_block_symbol(qt_key);
}

int monitor_virtual_key(const QKeyEvent& event)
{
    return monitor_virtual_key(event.key(), event.modifiers().testFlag(Qt::KeypadModifier),
                               event.nativeScanCode(), platform_reports_xkb_codes());
}

int caps_lock_shown_by(const QKeyEvent& event, bool shift_held)
{
    const QString text = event.text();
    if (text.size() != 1 || !text[0].isLetter() || text[0].toUpper() == text[0].toLower())
        return -1;
    return text[0].isUpper() != shift_held ? 1 : 0;
}

} // namespace kovra
