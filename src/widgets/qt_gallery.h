#pragma once
// The gallery: every window and dialog rendered to a PNG named after its
// title, with the title drawn above the window's content so the picture
// shows it too.

#include <QString>
#include <QStringList>

class QImage;
class QWidget;

namespace kovra {

struct GalleryContext {
    QString dir;
    QStringList written;
    QStringList failed;

    // Lays the window out, renders it and saves "<name>.png" (name defaults
    // to the window title). Characters a file name cannot hold ('/') become
    // '-'.
    void save(QWidget* window, const QString& name = QString());
};

// Renders an already laid-out widget with a title strip above it.
QImage render_with_title(QWidget* window, const QString& title);

} // namespace kovra
