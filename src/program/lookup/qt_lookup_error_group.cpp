#include "program/lookup/qt_lookup_error_group.h"

#include "widgets/qt_lcd_preview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace kovra {

LookupErrorGroup make_lookup_error_group(QWidget* parent)
{
    LookupErrorGroup g;
    g.box = new QGroupBox("Error Message Display", parent);
    auto* layout = new QGridLayout(g.box);
    g.preview = new LcdLines(2, false, g.box);
    g.preview->setObjectName("error_preview");
    layout->addWidget(g.preview, 0, 0, 1, 2, Qt::AlignHCenter);
    auto* label = new QLabel("Error Message", g.box);
    g.message = new QLineEdit(g.box);
    g.message->setObjectName("error_message");
    label->setBuddy(g.message);
    layout->addWidget(label, 1, 0);
    layout->addWidget(g.message, 1, 1);
    return g;
}

} // namespace kovra
