#include "widgets/special_char_dialog.h"

#include "common/notation.h"
#include "platform/prompts.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"
#include "widgets/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace kovra {

namespace {

// Tab stops of the list, in dialog units.
constexpr int tab_stop_units[] = {2, 44, 124};
// Space between an entry's frame and its text, in pixels.
constexpr int text_margin = 3;

// The average character width of a font as dialog units count it: the
// width of the 52 letters, averaged and rounded.
int average_char_width(const QFontMetrics& fm)
{
    const int letters = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return std::max(1, (letters / 26 + 1) / 2);
}

// Where each tab-separated part of a line starts: the first at 0, each
// following one at the first tab stop beyond the end of the part before
// (a part running past the last stop is followed by one space).
std::vector<int> part_positions(const QStringList& parts, const QFontMetrics& fm,
                                const std::vector<int>& stops)
{
    std::vector<int> pos;
    int x = 0;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            auto next = std::upper_bound(stops.begin(), stops.end(), x);
            x = next != stops.end() ? *next : x + fm.horizontalAdvance(' ');
        }
        pos.push_back(x);
        x += fm.horizontalAdvance(parts[i]);
    }
    return pos;
}

// Draws list lines that hold tab characters the way a list with tab stops
// shows them.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(QObject* parent, const std::vector<int>* stops)
        : QStyledItemDelegate(parent), stops_(stops)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString line = opt.text;
        opt.text.clear();
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);

        const QStringList parts = line.split('\t');
        const std::vector<int> pos = part_positions(parts, opt.fontMetrics, *stops_);
        painter->save();
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(opt.palette.color(QPalette::Normal,
                                          selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        for (int i = 0; i < parts.size(); ++i) {
            QRect r = opt.rect;
            r.setLeft(opt.rect.left() + text_margin + pos[static_cast<std::size_t>(i)]);
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, parts[i]);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QStringList parts = opt.text.split('\t');
        const std::vector<int> pos = part_positions(parts, opt.fontMetrics, *stops_);
        const int width = pos.back() + opt.fontMetrics.horizontalAdvance(parts.back());
        return {width + 2 * text_margin, opt.fontMetrics.height() + 2};
    }

private:
    const std::vector<int>* stops_;
};

} // namespace

SpecialCharDialog::SpecialCharDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("SPECIALCHARPROC");
    setWindowTitle("Special ASCII Characters");

    const int avg = average_char_width(fontMetrics());
    for (int units : tab_stop_units)
        tab_stops_.push_back((units * avg + 2) / 4);

    composition_ = new QLineEdit(this);
    composition_->setObjectName("composition");
    composition_->setMaxLength(composition_limit);

    list_ = new QListWidget(this);
    list_->setObjectName("list");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new TabStopDelegate(list_, &tab_stops_));
    list_->installEventFilter(this);

    // The headings stand over the list's columns: the same stops, from the
    // left edge of the list's text.
    auto* headings = new QWidget(this);
    headings->setObjectName("headings");
    const int text_left = list_->frameWidth() + text_margin;
    const char* heading_texts[] = {"Hex Code", "ASCII", "Output/Action"};
    const int heading_x[] = {0, tab_stops_[1], tab_stops_[2]};
    int heading_height = 0;
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(utf8_to_qstring(heading_texts[i]), headings);
        l->setObjectName(QStringLiteral("heading_%1").arg(i));
        l->adjustSize();
        l->move(text_left + heading_x[i], 0);
        heading_height = std::max(heading_height, l->height());
    }
    headings->setFixedHeight(heading_height);

    add_ = new QPushButton("Add", this);
    add_->setObjectName("add");
    done_ = new QPushButton("Done", this);
    done_->setObjectName("done");
    done_->setDefault(true);
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("cancel");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(composition_);
    layout->addSpacing(4);
    layout->addWidget(headings);
    layout->addWidget(list_, 1);
    add_button_row(layout, {add_, done_, cancel_});

    connect(add_, &QPushButton::clicked, this, &SpecialCharDialog::add_selected);
    connect(done_, &QPushButton::clicked, this, &SpecialCharDialog::finish);
    connect(cancel_, &QPushButton::clicked, this, [this] { done(0); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { add_selected(); });

    create_specialchar_table(this);

    // Wide enough for the longest line without a horizontal scroll bar, and
    // about sixteen lines high.
    const int widest = list_->sizeHintForColumn(0);
    const int rows = 16;
    list_->setMinimumSize(widest + 2 * list_->frameWidth() +
                              list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4,
                          rows * std::max(1, list_->sizeHintForRow(0)) + 2 * list_->frameWidth());
    settle_default_button(this);
    adjustSize();
}

void create_specialchar_table(SpecialCharDialog* dialog)
{
    QListWidget* list = dialog->list();
    list->clear();
    for (const CHAR_TABLE& e : char_table)
        list->addItem(QString::asprintf("%s\t%s\t%s", e.hex_string, e.ascii_def, e.output));
    list->clearSelection();
    list->setCurrentRow(-1);
}

void SpecialCharDialog::add_selected()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return;
    const QString code = selected.front()->text().section('\t', 0, 0);
    // A code cut short by the line's limit would be malformed notation that
    // the field then silently drops: refuse it whole.
    if (composition_->text().size() + code.size() > composition_limit) {
        prompts().beep();
        return;
    }
    composition_->end(false);
    composition_->insert(code);
}

void SpecialCharDialog::finish()
{
    composition_->selectAll();
    QApplication::clipboard()->setText(composition_->text());
    done(1);
}

bool SpecialCharDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // The request goes out as the key goes down; the rest of the
            // key's life is swallowed, so the list does not select and the
            // dialog's default button does not fire.
            if (event->type() == QEvent::KeyPress)
                add_selected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int SPECIALCHARPROC(QWidget* parent)
{
    auto* d = new SpecialCharDialog(parent);
    center_window(d);
    const int result = exec_modal(*d);
    delete d;
    return result == 1 ? 1 : 0;
}

} // namespace kovra
