#include "widgets/qt_toolbar_images.h"

#include <QPainter>
#include <QPainterPath>

namespace kovra {

namespace {

void page(QPainter& p, const QRect& r, const QColor& fill)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawRect(r);
}

void arrow(QPainter& p, int x1, int x2, int y, const QColor& c)
{
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(x1, y, x2, y);
    const int d = x2 > x1 ? -5 : 5;
    p.drawLine(x2, y, x2 + d, y - 5);
    p.drawLine(x2, y, x2 + d, y + 5);
}

} // namespace

QPixmap main_toolbar_image(int image)
{
    QPixmap pm(29, 30);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor blue(0, 70, 160), green(0, 130, 60), red(180, 30, 30);
    switch (image) {
    case 0: // programming: a sheet of field lines
        page(p, QRect(5, 3, 18, 24), Qt::white);
        p.setPen(QPen(blue, 2));
        for (int y = 8; y <= 22; y += 4)
            p.drawLine(8, y, 20, y);
        break;
    case 1: // lookup file: a sheet under a magnifier
        page(p, QRect(4, 3, 16, 22), Qt::white);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRect(12, 12, 10, 10));
        p.drawLine(20, 21, 25, 27);
        break;
    case 2: // data file: a grid
        page(p, QRect(4, 5, 21, 20), Qt::white);
        p.setPen(QPen(green, 1));
        for (int y = 10; y < 25; y += 5)
            p.drawLine(4, y, 25, y);
        p.drawLine(12, 5, 12, 25);
        break;
    case 3: // librarian: three books
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(i == 0 ? red : (i == 1 ? blue : green));
            p.drawRect(QRect(5 + i * 7, 5, 5, 21));
        }
        break;
    case 4: // send
        page(p, QRect(3, 6, 10, 18), QColor(255, 255, 210));
        arrow(p, 14, 26, 15, blue);
        break;
    case 5: // receive
        page(p, QRect(16, 6, 10, 18), QColor(255, 255, 210));
        arrow(p, 26, 4, 15, green);
        break;
    case 6: // auto receive: receive with a clock face
        arrow(p, 26, 12, 8, green);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(4, 13, 14, 14));
        p.drawLine(11, 20, 11, 15);
        p.drawLine(11, 20, 15, 20);
        break;
    case 7: { // upgrade flash: a lightning bolt
        QPainterPath bolt;
        bolt.moveTo(17, 2);
        bolt.lineTo(7, 17);
        bolt.lineTo(14, 17);
        bolt.lineTo(11, 28);
        bolt.lineTo(22, 12);
        bolt.lineTo(15, 12);
        bolt.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(250, 200, 0));
        p.drawPath(bolt);
        break;
    }
    case 8: // comm monitor: a screen
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(20, 40, 20));
        p.drawRect(QRect(3, 5, 23, 16));
        p.setPen(QPen(QColor(80, 240, 80), 1.5));
        p.drawLine(6, 10, 16, 10);
        p.drawLine(6, 15, 21, 15);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(14, 21, 14, 25);
        p.drawLine(9, 26, 20, 26);
        break;
    default: // exit: a door with an arrow
        page(p, QRect(4, 3, 14, 24), QColor(190, 140, 90));
        arrow(p, 12, 27, 15, red);
        break;
    }
    return pm;
}

QPixmap document_toolbar_image(int image)
{
    QPixmap pm(21, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (image) {
    case 0: // new
        page(p, QRect(5, 1, 11, 15), Qt::white);
        break;
    case 1: // open: a folder
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRect(2, 5, 17, 11));
        p.drawRect(QRect(2, 3, 7, 2));
        break;
    case 2: // save: a diskette
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(40, 70, 150));
        p.drawRect(QRect(3, 1, 15, 15));
        p.setBrush(Qt::white);
        p.drawRect(QRect(6, 2, 9, 5));
        break;
    default: // exit
        p.setPen(QPen(QColor(180, 30, 30), 2.5));
        p.drawLine(5, 3, 16, 14);
        p.drawLine(16, 3, 5, 14);
        break;
    }
    return pm;
}

} // namespace kovra
