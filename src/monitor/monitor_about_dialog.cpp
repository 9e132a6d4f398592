#include "monitor/monitor_about_dialog.h"

#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovra {

QDialog* make_monitor_about_dialog(QWidget* parent)
{
    auto* d = new QDialog(parent);
    d->setObjectName("MONABOUTPROC");
    d->setWindowTitle("About Monitor");
    auto* layout = new QVBoxLayout(d);
    auto* frame = new QFrame(d);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* inner = new QVBoxLayout(frame);
    auto* text = new QLabel("MONITOR(32-bit) is a Tech Support Utility.\n"
                            "MONITOR is primarily used to test data\n"
                            "that is transmitted from the Kovra Portable.",
                            frame);
    text->setObjectName("about_text");
    text->setAlignment(Qt::AlignCenter);
    inner->addWidget(text);
    layout->addWidget(frame);
    QPushButton* ok = make_ok_button(d);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    add_button_row(layout, {ok});
    settle_default_button(d);
    d->adjustSize();
    return d;
}

void MONABOUTPROC(QWidget* parent)
{
    QDialog* d = make_monitor_about_dialog(parent);
    center_window(d);
    exec_modal(*d);
    delete d;
}

} // namespace kovra
