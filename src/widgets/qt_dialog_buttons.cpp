#include "widgets/qt_dialog_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovra {

QPushButton* make_ok_button(QWidget* parent)
{
    auto* ok = new QPushButton("OK", parent);
    ok->setObjectName("ok");
    ok->setDefault(true);
    return ok;
}

OkCancelButtons make_ok_cancel_buttons(QWidget* parent)
{
    OkCancelButtons b;
    b.ok = make_ok_button(parent);
    b.cancel = new QPushButton("Cancel", parent);
    b.cancel->setObjectName("cancel");
    return b;
}

void settle_default_button(QDialog* dialog)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        // A button of a dialog inside this one follows that dialog's rule.
        if (b->window() != dialog)
            continue;
        if (!b->isDefault())
            b->setAutoDefault(false);
    }
}

void add_button_row(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons,
                    ButtonRowAlign align)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    if (align == ButtonRowAlign::centre)
        row->addStretch();
    layout->addLayout(row);
}

QDialog* make_framed_text_dialog(QWidget* parent, const char* object_name, const QString& title,
                                 const QString& text)
{
    auto* d = new QDialog(parent);
    d->setObjectName(object_name);
    d->setWindowTitle(title);
    auto* layout = new QVBoxLayout(d);
    auto* frame = new QFrame(d);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* inner = new QVBoxLayout(frame);
    auto* label = new QLabel(text, frame);
    label->setObjectName("about_text");
    label->setAlignment(Qt::AlignCenter);
    inner->addWidget(label);
    layout->addWidget(frame);
    QPushButton* ok = make_ok_button(d);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    add_button_row(layout, {ok});
    settle_default_button(d);
    d->adjustSize();
    return d;
}

} // namespace kovra
