#include "program/qt_field_list.h"

#include "program/field_list_view.h"
#include "program/program_model.h"
#include "widgets/qt_fixed_font.h"
#include "widgets/qt_text.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace kovra {

namespace {

constexpr int columns_role = Qt::UserRole + 1;

// A stored text as the list shows it: bytes the display cannot show as the
// shaded block the preview uses for them.
QString shown_bytes(const std::string& bytes)
{
    QString out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += (b < 32 || b >= 127) ? QChar(u'\u2592') : QChar(b);
    }
    return out;
}

// Splits a line into its eight columns. The prompt may hold tab bytes of
// its own, so the columns travel with the item rather than being cut from
// its text.
class ColumnDelegate : public QStyledItemDelegate {
public:
    ColumnDelegate(const FieldListBox* list)
        : QStyledItemDelegate(const_cast<FieldListBox*>(list)), list_(list)
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QStringList columns = index.data(columns_role).toStringList();
        if (columns.size() < 2) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        p->save();
        p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                       : QPalette::Text));
        const std::vector<int> stops = list_->tab_stop_pixels();
        const QRect r = opt.rect.adjusted(2, 0, 0, 0);
        for (int i = 0; i < columns.size(); ++i) {
            const int x = i == 0 ? 0 : stops[static_cast<std::size_t>(std::min(i - 1, 6))];
            const int next =
                i < static_cast<int>(stops.size()) ? stops[static_cast<std::size_t>(i)] : r.width();
            const int width = i + 1 < columns.size() ? next - x : r.width() - x;
            p->drawText(QRect(r.left() + x, r.top(), width, r.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, columns[i]);
        }
        p->restore();
    }

private:
    const FieldListBox* list_;
};

} // namespace

FieldListBox::FieldListBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName("field_list");
    // Every character the same width, so the numbers and the padded source and format texts
    // line up on the right as they are meant to.
    setFont(cell_font());
    setItemDelegate(new ColumnDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    const std::vector<int> stops = tab_stop_pixels();
    setMinimumWidth(stops.back() + fontMetrics().horizontalAdvance("Right Justify") + 32);
}

std::vector<int> FieldListBox::tab_stop_pixels() const
{
    // The stops keep their proportions; a unit is 0.36 of the fixed
    // character width, so that the longest text of every column fits before
    // the next stop with a blank to spare ("Lookup File" in the 34 units of
    // the source column, before "Right Justify").
    const double unit = fontMetrics().horizontalAdvance('0') * 0.36;
    std::vector<int> px;
    for (int stop : field_list_tab_stops)
        px.push_back(static_cast<int>(stop * unit + 0.5));
    return px;
}

void FieldListBox::set_lines(const std::vector<std::string>& lines)
{
    clear();
    int number = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(stored_to_qstring(lines[i]), this);
        if (i + 1 < lines.size()) {
            const auto columns = field_list_columns(number, *program.fields.at(number));
            QStringList shown;
            for (std::size_t c = 0; c < columns.size(); ++c)
                shown << (c == 3 ? shown_bytes(columns[c]) : stored_to_qstring(columns[c]));
            item->setData(columns_role, shown);
            ++number;
        }
    }
}

FieldListHeadings::FieldListHeadings(const FieldListBox* list, QWidget* parent)
    : QWidget(parent), list_(list)
{
    setObjectName("field_list_headings");
    setFont(list->font());
}

QSize FieldListHeadings::sizeHint() const
{
    return {list_->sizeHint().width(), fontMetrics().lineSpacing() * 2 + 4};
}

void FieldListHeadings::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const std::vector<int> stops = list_->tab_stop_pixels();
    const int left = list_->frameWidth() + 2;
    const int line = fontMetrics().lineSpacing();
    const auto& headings = field_list_headings();
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const int x = left + (i == 0 ? 0 : stops[i - 1]);
        const QStringList parts = utf8_to_qstring(headings[i]).split('\n');
        // A one-line heading stands on the lower line, with the others'.
        for (int k = 0; k < parts.size(); ++k) {
            const int y = parts.size() == 1 ? line : k * line;
            p.drawText(QRect(x, y, width() - x, line), Qt::AlignLeft | Qt::AlignVCenter, parts[k]);
        }
    }
}

} // namespace kovra
