#include "widgets/qt_lcd_preview.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace kovra {

QString lcd_line_text(const std::string& line, bool ampersands_doubled)
{
    QString out;
    out.reserve(20);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (ampersands_doubled && b == '&' && i + 1 < line.size() && line[i + 1] == '&') {
            out += u'&';
            ++i;
        } else if (b < 32 || b >= 127) {
            out += QChar(lcd_empty_glyph);
        } else {
            out += QChar(b);
        }
    }
    // A short line still shows 20 cells: the display has no shorter rows.
    while (out.size() < 20)
        out += QChar(lcd_empty_glyph);
    return out;
}

LcdLines::LcdLines(int lines, bool ampersands_doubled, QWidget* parent)
    : QFrame(parent), ampersands_doubled_(ampersands_doubled)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QFont font = cell_font();
    const QFontMetrics metrics(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(1);
    for (int i = 0; i < lines; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("lcd_line_%1").arg(i));
        label->setFont(font);
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(metrics.horizontalAdvance(QString(20, QChar(lcd_empty_glyph))) + 2);
        label->setText(lcd_line_text(std::string(), ampersands_doubled_));
        layout->addWidget(label);
        labels_.push_back(label);
    }
}

void LcdLines::set_line(int index, const std::string& line)
{
    if (index < 0 || index >= line_count())
        return;
    labels_[static_cast<std::size_t>(index)]->setText(lcd_line_text(line, ampersands_doubled_));
}

QString LcdLines::line_text(int index) const
{
    if (index < 0 || index >= line_count())
        return QString();
    return labels_[static_cast<std::size_t>(index)]->text();
}

LcdPreviewBox::LcdPreviewBox(QWidget* parent) : QGroupBox("Kovra Display", parent)
{
    setObjectName("kovra_display");
    lines_ = new LcdLines(4, true, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lines_, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void LcdPreviewBox::set_lines(const std::array<std::string, 4>& lines)
{
    for (int i = 0; i < 4; ++i)
        lines_->set_line(i, lines[static_cast<std::size_t>(i)]);
}

} // namespace kovra
