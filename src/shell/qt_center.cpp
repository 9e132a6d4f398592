#include "shell/qt_center.h"

#include "shell/center_position.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace kovra {

void center_window(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    // The usable height counts one menu bar more, as the classic rule does.
    const int menu_bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize size = window->frameGeometry().size();
    const Point p =
        center_position(size.width(), size.height(), avail.width(), avail.height() + menu_bar);
    window->move(avail.x() + p.x, avail.y() + p.y);
}

namespace {
QPointer<QWidget> the_main_window;
} // namespace

QWidget* main_window_widget()
{
    return the_main_window.data();
}

void set_main_window_widget(QWidget* w)
{
    the_main_window = w;
}

} // namespace kovra
