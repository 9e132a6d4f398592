#include "widgets/qt_fixed_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace kovra {

bool cells_line_up(const QFont& font)
{
    const QFontMetrics metrics(font);
    // Measured as strings: a glyph the font lacks comes from the system's
    // fallback font, and that is the width the label draws it with.
    const int width = metrics.horizontalAdvance(QStringLiteral("i"));
    if (width <= 0)
        return false;
    for (const QString& s :
         {QStringLiteral("W"), QStringLiteral("_"), QString(QChar(lcd_empty_glyph))}) {
        if (metrics.horizontalAdvance(s) != width)
            return false;
    }
    return true;
}

namespace {

QFont choose_cell_font()
{
    const QFont system_fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont hinted(QStringLiteral("monospace"));
    hinted.setStyleHint(QFont::Monospace);
    hinted.setFixedPitch(true);
    if (system_fixed.pointSizeF() > 0)
        hinted.setPointSizeF(system_fixed.pointSizeF());
    if (cells_line_up(hinted))
        return hinted;
    if (cells_line_up(system_fixed))
        return system_fixed;
    static const QStringList families = {
        QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
        QStringLiteral("Noto Sans Mono"),   QStringLiteral("Noto Mono"),
        QStringLiteral("Ubuntu Mono"),      QStringLiteral("Nimbus Mono PS"),
        QStringLiteral("FreeMono"),         QStringLiteral("Courier New"),
    };
    for (const QString& family : families) {
        QFont f = hinted;
        f.setFamilies({family});
        if (cells_line_up(f))
            return f;
    }
    return system_fixed;
}

} // namespace

QFont cell_font()
{
    // Measuring takes a font lookup or several; the answer does not change
    // while the program runs.
    static const QFont font = choose_cell_font();
    return font;
}

} // namespace kovra
