#pragma once
// The monitor's client area: the lines of the list that end at its current
// line, at most 16 of them, drawn from the top one line height apart.

#include "monitor/monitor_lines.h"

#include <QWidget>

namespace kovra {

class MonitorView : public QWidget {
    Q_OBJECT
public:
    MonitorView(const MonitorLines& lines, QWidget* parent = nullptr);

    int line_height() const;
    // The lines a paint draws now (1-based, inclusive).
    PaintedLines shown_lines() const;

signals:
    // The mouse wheel over the lines, in notches (positive: towards the top).
    void wheel_notches(int notches);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const MonitorLines& lines_;
    int wheel_rest_ = 0;
};

} // namespace kovra
