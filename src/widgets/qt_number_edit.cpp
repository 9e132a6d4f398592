#include "widgets/qt_number_edit.h"

#include "common/number_box.h"
#include "platform/prompts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kovra {

namespace {

// Looks at every key typed into the box before the box does.
class DigitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts (copy, paste, select all) and keys without a character
        // (arrows, Delete, Tab, Enter) are the box's or the dialog's business.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        if (text.isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Escape || key->key() == Qt::Key_Delete)
            return false;
        for (const char32_t c : text.toUcs4()) {
            if (!number_box_accepts(c)) {
                prompts().beep();
                return true;
            }
        }
        return false;
    }
};

} // namespace

void INTPROC(QLineEdit* edit, int max_digits)
{
    const QString pattern = max_digits > 0 ? QString("[0-9]{0,%1}").arg(max_digits) : "[0-9]*";
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    if (max_digits > 0)
        edit->setMaxLength(max_digits);
    edit->installEventFilter(new DigitFilter(edit));
}

SpinArrows::SpinArrows(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name + "_arrows");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setObjectName(name + "_up");
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(name + "_down");
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFixedSize(16, 11);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        watch_wheel(b);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { emit stepped(true); });
    connect(down_, &QToolButton::clicked, this, [this] { emit stepped(false); });
}

void SpinArrows::watch_wheel(QWidget* box)
{
    box->installEventFilter(this);
}

bool SpinArrows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isEnabled() && isEnabled()) {
        wheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SpinArrows::wheel(QWheelEvent* event)
{
    constexpr int notch = 120; // one click of an ordinary wheel, in eighths of a degree
    wheel_angle_ += event->angleDelta().y();
    event->accept();
    while (wheel_angle_ >= notch) {
        wheel_angle_ -= notch;
        emit stepped(true);
    }
    while (wheel_angle_ <= -notch) {
        wheel_angle_ += notch;
        emit stepped(false);
    }
}

} // namespace kovra
