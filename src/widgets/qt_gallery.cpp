#include "widgets/qt_gallery.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace kovra {

QImage render_with_title(QWidget* window, const QString& title)
{
    const QPixmap content = window->grab();
    const int strip = 24;
    QFont f = QApplication::font();
    f.setBold(true);
    // A narrow window (a menu) still shows its whole title: the picture is
    // widened to it.
    const int title_width = QFontMetrics(f).horizontalAdvance(title) + 12;
    const int width = std::max(content.width(), title_width);
    QImage image(width, content.height() + strip, QImage::Format_ARGB32);
    image.fill(QColor(40, 70, 130));
    QPainter p(&image);
    p.fillRect(QRect(0, strip, width, content.height()), window->palette().color(QPalette::Window));
    p.setPen(Qt::white);
    p.setFont(f);
    p.drawText(QRect(6, 0, image.width() - 12, strip), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.drawPixmap(0, strip, content);
    return image;
}

void GalleryContext::save(QWidget* window, const QString& name)
{
    window->ensurePolished();
    if (!window->isVisible()) {
        window->setAttribute(Qt::WA_DontShowOnScreen, true);
        window->show();
    }
    QApplication::processEvents();
    const QString title = window->windowTitle();
    QString file = name.isEmpty() ? title : name;
    file.replace('/', '-');
    const QString path = dir + "/" + file + ".png";
    if (render_with_title(window, title).save(path))
        written << path;
    else
        failed << path;
}

} // namespace kovra
