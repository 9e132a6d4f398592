#include "shell/about_dialog.h"

#include "common/version.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovra {

QDialog* make_about_dialog(QWidget* parent)
{
    auto* d = new QDialog(parent);
    d->setObjectName("KOVRAABOUTPROC");
    d->setWindowTitle("About Kovra Programmer");
    auto* layout = new QVBoxLayout(d);
    auto* frame = new QFrame(d);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* inner = new QVBoxLayout(frame);
    auto* text = new QLabel("Kovra Programmer(32-bit)\n"
                            "Version " KOVRA_VERSION " for Linux\n\n"
                            "Programs, lookup and data files, setups and libraries\n"
                            "for the Kovra hand-held terminal.",
                            frame);
    text->setObjectName("about_text");
    text->setAlignment(Qt::AlignCenter);
    inner->addWidget(text);
    layout->addWidget(frame);
    QPushButton* ok = make_ok_button(d);
    QObject::connect(ok, &QPushButton::clicked, d, [d] { d->done(1); });
    add_button_row(layout, {ok});
    settle_default_button(d);
    d->adjustSize();
    return d;
}

int KOVRAABOUTPROC(QWidget* parent)
{
    QDialog* d = make_about_dialog(parent);
    center_window(d);
    exec_modal(*d);
    delete d;
    // OK and the frame's close box end the box the same way.
    return 1;
}

} // namespace kovra
