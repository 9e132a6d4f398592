#include "monitor/qt_monitor_view.h"

#include "widgets/qt_fixed_font.h"
#include "widgets/qt_text.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace kovra {

MonitorView::MonitorView(const MonitorLines& lines, QWidget* parent)
    : QWidget(parent), lines_(lines)
{
    // Key texts line up column by column only in a font whose characters
    // all advance alike.
    setFont(cell_font());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int MonitorView::line_height() const
{
    return fontMetrics().height();
}

PaintedLines MonitorView::shown_lines() const
{
    return painted_lines(lines_.current_index(), lines_.count());
}

void MonitorView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.setPen(Qt::black);
    const PaintedLines shown = shown_lines();
    if (shown.first == 0)
        return;
    const int h = line_height();
    const int ascent = fontMetrics().ascent();
    int y = 0;
    for (std::size_t i = shown.first; i <= shown.last; ++i, y += h) {
        if (y + h < event->rect().top() || y > event->rect().bottom())
            continue;
        // Each byte of a line is its own character, whatever it is.
        painter.drawText(0, y + ascent, stored_to_qstring(lines_.line(i)));
    }
}

void MonitorView::wheelEvent(QWheelEvent* event)
{
    wheel_rest_ += event->angleDelta().y();
    const int notches = wheel_rest_ / 120;
    wheel_rest_ -= notches * 120;
    if (notches != 0)
        emit wheel_notches(notches);
    event->accept();
}

} // namespace kovra
