#include "widgets/qt_number_field.h"

#include "platform/prompts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kovra {

NumberField::NumberField(const NumberFieldSpec& desc, QWidget* parent)
    : QWidget(parent), spec_(desc), display_(new QLineEdit(this)), up_(new QToolButton(this)),
      down_(new QToolButton(this))
{
    display_->setObjectName("value");
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for the longest form ("15.5s", " 9s", "OFF", "F9H").
    display_->setFixedWidth(QFontMetrics(display_->font()).horizontalAdvance("000.0ms") + 12);
    display_->installEventFilter(this);

    up_->setObjectName("up");
    down_->setObjectName("down");
    for (QToolButton* b : {up_, down_}) {
        b->setArrowType(b == up_ ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(18, 11);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(display_);
    row->addLayout(arrows);
    row->addStretch();
    setFocusProxy(display_);
    set_value(desc.min);
}

void NumberField::set_value(int value)
{
    value_ = value;
    display_->setText(QString::fromStdString(format_number(spec_, value)));
}

void NumberField::step(int direction)
{
    const StepResult r = step_number(spec_, value_, direction);
    if (r.beeped)
        prompts().beep();
    if (r.value != value_) {
        set_value(r.value);
        emit value_changed(value_);
    }
}

bool NumberField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == display_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kovra
