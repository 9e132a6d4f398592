#include "shell/qt_gallery.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace kovra {

QImage render_with_title(QWidget* window, const QString& title)
{
    const QPixmap content = window->grab();
    const int strip = 24;
    QImage image(content.width(), content.height() + strip, QImage::Format_ARGB32);
    image.fill(QColor(40, 70, 130));
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont f = QApplication::font();
    f.setBold(true);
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
