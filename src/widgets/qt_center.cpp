#include "widgets/qt_center.h"

#include "common/center_position.h"

#include <QApplication>
#include <QMenuBar>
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
    // The usable height is the client height of a full-screen window (the
    // work area less its title bar) plus one menu bar, as the classic rule
    // has it.
    const int title_bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    static const int menu_bar = [] {
        QMenuBar bar;
        bar.addAction("M");
        return bar.sizeHint().height();
    }();
    const QSize size = window->frameGeometry().size();
    const Point p = center_position(size.width(), size.height(), avail.width(),
                                    avail.height() - title_bar + menu_bar);
    window->move(avail.x() + p.x, avail.y() + p.y);
}

} // namespace kovra
