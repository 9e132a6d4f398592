#include "widgets/qt_number_field.h"

#include "platform/prompts.h"
#include "widgets/qt_number_edit.h"
#include "widgets/qt_text.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace kovra {

NumberField::NumberField(const NumberFieldSpec& desc, QWidget* parent)
    : QWidget(parent), spec_(desc), display_(new QLineEdit(this)),
      arrows_(new SpinArrows("value", this))
{
    display_->setObjectName("value");
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for the longest form ("15.5s", " 9s", "OFF", "F9H").
    display_->setFixedWidth(QFontMetrics(display_->font()).horizontalAdvance("000.0ms") + 12);
    display_->installEventFilter(this);
    arrows_->watch_wheel(display_);
    // Each setup dialog holds many fields: the field's own object name tells
    // them apart, and the arrows inside keep short names.
    arrows_->up_arrow()->setObjectName("up");
    arrows_->down_arrow()->setObjectName("down");
    connect(arrows_, &SpinArrows::stepped, this, [this](bool up) { step(up ? 1 : -1); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(display_);
    row->addWidget(arrows_);
    row->addStretch();
    setFocusProxy(display_);
    set_value(desc.min);
}

QToolButton* NumberField::up_button() const
{
    return arrows_->up_arrow();
}

QToolButton* NumberField::down_button() const
{
    return arrows_->down_arrow();
}

void NumberField::set_value(int value)
{
    value_ = value;
    display_->setText(utf8_to_qstring(format_number(spec_, value)));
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
