#include "common/commands.h"
#include "setup/setup_dialog.h"
#include "setup_gui_support.h"
#include "support/scripted_prompts.h"
#include "widgets/qt_notation_edit.h"
#include "widgets/qt_number_field.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace kovra {
namespace {

using setup_gui::SetupGuiTest;
using setup_gui::when_modal;

template <class T> T* find(QWidget* d, const char* name)
{
    T* w = d->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QString shown(QWidget* d, const char* number_field)
{
    NumberField* f = find<NumberField>(d, number_field);
    return f ? f->display()->text() : QString("<none>");
}

void click_arrow(QWidget* d, const char* number_field, int direction, int times = 1)
{
    NumberField* f = find<NumberField>(d, number_field);
    ASSERT_NE(f, nullptr);
    QToolButton* b = direction > 0 ? f->up_button() : f->down_button();
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(b, Qt::LeftButton);
}

void click(QWidget* d, const char* name)
{
    QAbstractButton* b = find<QAbstractButton>(d, name);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

void leave_field(QWidget* edit)
{
    test::send_focus(edit, QEvent::FocusOut);
}

std::unique_ptr<SetupDialog> open(int command)
{
    return std::unique_ptr<SetupDialog>(make_setup_dialog(command, nullptr));
}

class SetupDialogs : public SetupGuiTest {
protected:
    test::ScriptedPrompts prompts_;
};

TEST_F(SetupDialogs, Code39FromFFWithOnlyAllowDecodeStoresE1)
{
    setup.C39FLAGS = 0xFF;
    int result = -1;
    when_modal([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Code 39 Options");
        for (const char* box :
             {"C39FLAGS.0", "C39FLAGS.3", "C39FLAGS.1", "C39FLAGS.2", "C39FLAGS.4"})
            EXPECT_TRUE(find<QCheckBox>(d, box)->isChecked()) << box;
        for (const char* box : {"C39FLAGS.3", "C39FLAGS.1", "C39FLAGS.2", "C39FLAGS.4"})
            click(d, box);
        click(d, "ok");
    });
    result = CODE39PROC(nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(setup.C39FLAGS, 0xE1);
}

TEST_F(SetupDialogs, CheckBoxesAreListedTopToBottomWithTheirTexts)
{
    auto d = open(cmd_i2of5);
    QStringList texts;
    for (QCheckBox* b : d->findChildren<QCheckBox*>())
        texts << b->objectName() + "=" + b->text();
    EXPECT_EQ(texts.join("|").toStdString(),
              "I25FLAGS.0=Allow Decode|I25FLAGS.1=USS Check Digit|I25FLAGS.3=OPCC Check Digit|"
              "I25FLAGS.2=Send Check|I25FLAGS.4=Fixed Size");
    // The three fixed sizes sit below the boxes.
    const int last_box = d->findChild<QCheckBox*>("I25FLAGS.4")->geometry().bottom();
    for (const char* f : {"I25_FL_1", "I25_FL_2", "I25_FL_3"})
        EXPECT_GT(d->findChild<NumberField*>(f)->geometry().top(), last_box) << f;
}

TEST_F(SetupDialogs, I2of5CheckDigitsExcludeEachOtherAndSizesStepByTwo)
{
    setup.I25FLAGS = 0x03; // Allow Decode, USS Check Digit
    setup.I25_FL_1 = 0;
    auto d = open(cmd_i2of5);
    QCheckBox* uss = find<QCheckBox>(d.get(), "I25FLAGS.1");
    QCheckBox* opcc = find<QCheckBox>(d.get(), "I25FLAGS.3");
    ASSERT_TRUE(uss && opcc);
    click(d.get(), "I25FLAGS.3");
    EXPECT_TRUE(opcc->isChecked());
    EXPECT_FALSE(uss->isChecked());
    click(d.get(), "I25FLAGS.1");
    EXPECT_TRUE(uss->isChecked());
    EXPECT_FALSE(opcc->isChecked());

    EXPECT_EQ(shown(d.get(), "I25_FL_1"), "0");
    click_arrow(d.get(), "I25_FL_1", +1);
    EXPECT_EQ(shown(d.get(), "I25_FL_1"), "2");
    click_arrow(d.get(), "I25_FL_1", +1, 29);
    EXPECT_EQ(shown(d.get(), "I25_FL_1"), "60");
    EXPECT_EQ(prompts_.beeps(), 0);
    click_arrow(d.get(), "I25_FL_1", +1);
    EXPECT_EQ(shown(d.get(), "I25_FL_1"), "60");
    EXPECT_EQ(prompts_.beeps(), 1);

    click(d.get(), "ok");
    EXPECT_EQ(d->result(), 1);
    EXPECT_EQ(setup.I25FLAGS, 0x03);
    EXPECT_EQ(setup.I25_FL_1, 60);
}

TEST_F(SetupDialogs, UserTerminationSkipsTheGapsBetweenItsBands)
{
    const struct {
        int from;
        int direction;
        const char* to;
        int beeps;
    } cases[] = {
        {0x7F, +1, "8CH", 0}, {0x8C, -1, "7FH", 0}, {0x9B, +1, "F0H", 0},
        {0xF0, -1, "9BH", 0}, {0xF9, +1, "F9H", 1}, {0x00, -1, "00H", 1},
    };
    for (const auto& c : cases) {
        setup.USRTERM = static_cast<std::uint8_t>(c.from);
        prompts_.clear();
        auto d = open(cmd_termination_char);
        click_arrow(d.get(), "USRTERM", c.direction);
        EXPECT_EQ(shown(d.get(), "USRTERM").toStdString(), c.to) << c.from;
        EXPECT_EQ(prompts_.beeps(), c.beeps) << c.from;
        click(d.get(), "ok");
        // OK reads back the two hexadecimal digits shown.
        EXPECT_EQ(int{setup.USRTERM}, QString(c.to).left(2).toInt(nullptr, 16)) << c.from;
    }
}

TEST_F(SetupDialogs, WrappingFieldsJumpToTheOtherEnd)
{
    setup.REREAD = 9;
    auto other = open(cmd_other_bar_code);
    click_arrow(other.get(), "REREAD", +1);
    EXPECT_EQ(shown(other.get(), "REREAD"), "0");

    setup.SERTIMEX = 0;
    setup.SOT_DELAY = 99;
    auto comms = open(cmd_portable_communications);
    EXPECT_EQ(shown(comms.get(), "SERTIMEX"), "00ms");
    click_arrow(comms.get(), "SERTIMEX", -1);
    EXPECT_EQ(shown(comms.get(), "SERTIMEX"), "99ms");
    EXPECT_EQ(shown(comms.get(), "SOT_DELAY"), "9.9s");
    click_arrow(comms.get(), "SOT_DELAY", +1);
    EXPECT_EQ(shown(comms.get(), "SOT_DELAY"), "0.0s");
    EXPECT_EQ(prompts_.beeps(), 0);
    click(comms.get(), "ok");
    EXPECT_EQ(setup.SERTIMEX, 99);
    EXPECT_EQ(setup.SOT_DELAY, 0);
}

TEST_F(SetupDialogs, TimeoutsShowOffAndBeepAtTheirLimits)
{
    setup.OFFTIME = 0;
    auto other = open(cmd_other_setup);
    EXPECT_EQ(shown(other.get(), "OFFTIME"), "OFF");
    click_arrow(other.get(), "OFFTIME", +1);
    EXPECT_EQ(shown(other.get(), "OFFTIME"), "01m");
    click_arrow(other.get(), "OFFTIME", +1, 59);
    EXPECT_EQ(shown(other.get(), "OFFTIME"), "60m");
    click_arrow(other.get(), "OFFTIME", +1);
    EXPECT_EQ(shown(other.get(), "OFFTIME"), "60m");
    EXPECT_EQ(prompts_.beeps(), 1);

    setup.LSRTIME = 3;
    auto laser = open(cmd_laser_ccd);
    EXPECT_EQ(shown(laser.get(), "LSRTIME"), " 3s");
    click_arrow(laser.get(), "LSRTIME", -1, 3);
    EXPECT_EQ(shown(laser.get(), "LSRTIME"), "OFF");
    EXPECT_EQ(prompts_.beeps(), 1);
    click_arrow(laser.get(), "LSRTIME", -1);
    EXPECT_EQ(prompts_.beeps(), 2);
}

TEST_F(SetupDialogs, NumberFieldIsReadOnlyAndAnswersTheArrowKeys)
{
    setup.lcd_contrast = 50;
    auto d = open(cmd_other_setup);
    NumberField* f = find<NumberField>(d.get(), "lcd_contrast");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->display()->isReadOnly());
    QTest::keyClicks(f->display(), "7");
    EXPECT_EQ(f->display()->text(), "50");
    QTest::keyClick(f->display(), Qt::Key_Up);
    QTest::keyClick(f->display(), Qt::Key_Up);
    QTest::keyClick(f->display(), Qt::Key_Down);
    EXPECT_EQ(f->display()->text(), "51");
}

// A wheel turn of the given eighths of a degree over w.
void turn_wheel(QWidget* w, int angle)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

TEST_F(SetupDialogs, TheWheelStepsANumberFieldAsItsArrowsDo)
{
    setup.OFFTIME = 59;
    auto d = open(cmd_other_setup);
    NumberField* f = find<NumberField>(d.get(), "OFFTIME");
    ASSERT_NE(f, nullptr);
    turn_wheel(f->display(), 120);
    EXPECT_EQ(shown(d.get(), "OFFTIME"), "60m");
    // At the limit the wheel beeps as the arrow would.
    turn_wheel(f->up_button(), 120);
    EXPECT_EQ(shown(d.get(), "OFFTIME"), "60m");
    EXPECT_EQ(prompts_.beeps(), 1);
    // A fine-grained wheel steps once its turns add up to one notch.
    turn_wheel(f->display(), -60);
    EXPECT_EQ(shown(d.get(), "OFFTIME"), "60m");
    turn_wheel(f->display(), -60);
    EXPECT_EQ(shown(d.get(), "OFFTIME"), "59m");
    turn_wheel(f->display(), -240);
    EXPECT_EQ(shown(d.get(), "OFFTIME"), "57m");
}

TEST_F(SetupDialogs, StartTextIsStoredAsBytesAndPreambleAsTyped)
{
    auto comms = open(cmd_portable_communications);
    QLineEdit* sot = find<QLineEdit>(comms.get(), "SOT_TEXT");
    ASSERT_NE(sot, nullptr);
    QTest::keyClicks(sot, "/02");
    click(comms.get(), "ok");
    EXPECT_EQ(setup.SOT_TEXT, std::string(1, '\x02'));

    auto amble = open(cmd_preamble_postamble);
    QLineEdit* pre = find<QLineEdit>(amble.get(), "PREAMBLEB");
    ASSERT_NE(pre, nullptr);
    QTest::keyClicks(pre, "/02");
    click(amble.get(), "ok");
    EXPECT_EQ(setup.PREAMBLEB, "/02");

    // Opened again, the start text shows in the notation.
    auto again = open(cmd_portable_communications);
    EXPECT_EQ(find<QLineEdit>(again.get(), "SOT_TEXT")->text(), "/02");
}

TEST_F(SetupDialogs, NotationFieldsAreNormalisedWhenTheyLoseTheFocus)
{
    auto comms = open(cmd_portable_communications);
    const struct {
        const char* field;
        const char* typed;
        const char* normal;
    } cases[] = {
        {"SOT_TEXT", "/0d/41x/G1y", "/0DAxy"},
        {"EOT_TEXT", "a//b/ff", "a//b/00"},
        {"MODEMINIT", "ATZ/0d", "ATZ/0D"},
    };
    for (const auto& c : cases) {
        QLineEdit* e = find<QLineEdit>(comms.get(), c.field);
        ASSERT_NE(e, nullptr);
        e->clear();
        QTest::keyClicks(e, c.typed);
        leave_field(e);
        EXPECT_EQ(e->text().toStdString(), c.normal) << c.field;
    }
    // The phone number is stored as typed.
    QLineEdit* phone = find<QLineEdit>(comms.get(), "PHONENUM");
    QTest::keyClicks(phone, "9,555/0d");
    leave_field(phone);
    EXPECT_EQ(phone->text(), "9,555/0d");
    EXPECT_EQ(phone->maxLength(), 29);

    auto amble = open(cmd_preamble_postamble);
    QLineEdit* post = find<QLineEdit>(amble.get(), "POSTAMBLEB");
    QTest::keyClicks(post, "/0d/0a");
    leave_field(post);
    EXPECT_EQ(post->text(), "/0D/0A");
    click(amble.get(), "ok");
    EXPECT_EQ(setup.POSTAMBLEB, "/0D/0A");
}

TEST_F(SetupDialogs, FullNotationFieldShowsItsNormalisedTextWhole)
{
    // "é" typed into the last place of a full field becomes /E9 on leaving
    // it: the field shows all three characters, and OK stores whole
    // characters only.
    auto comms = open(cmd_portable_communications);
    QLineEdit* init = find<QLineEdit>(comms.get(), "MODEMINIT");
    init->clear();
    init->insert(QString(98, 'A') + QChar(0xE9));
    ASSERT_EQ(init->text().size(), 99);
    leave_field(init);
    EXPECT_EQ(init->text().toStdString(), std::string(98, 'A') + "/E9");
    click(comms.get(), "ok");
    EXPECT_EQ(setup.MODEMINIT, std::string(98, 'A'));

    auto amble = open(cmd_preamble_postamble);
    QLineEdit* pre = find<QLineEdit>(amble.get(), "PREAMBLEB");
    pre->insert(QString(31, 'B') + QChar(0xE9));
    leave_field(pre);
    EXPECT_EQ(pre->text().toStdString(), std::string(31, 'B') + "/E9");
    click(amble.get(), "ok");
    EXPECT_EQ(setup.PREAMBLEB, std::string(31, 'B'));
}

TEST_F(SetupDialogs, SpecialCharacterMenuBelongsToTheFourNotationTexts)
{
    auto comms = open(cmd_portable_communications);
    NotationGroup* g = comms->notation_group();
    EXPECT_NE(g->field(comms->findChild<QLineEdit*>("SOT_TEXT")), nullptr);
    EXPECT_NE(g->field(comms->findChild<QLineEdit*>("EOT_TEXT")), nullptr);
    EXPECT_EQ(g->field(comms->findChild<QLineEdit*>("MODEMINIT")), nullptr);
    EXPECT_EQ(g->field(comms->findChild<QLineEdit*>("PHONENUM")), nullptr);
    auto amble = open(cmd_preamble_postamble);
    EXPECT_NE(amble->notation_group()->field(amble->findChild<QLineEdit*>("PREAMBLEB")), nullptr);
    EXPECT_NE(amble->notation_group()->field(amble->findChild<QLineEdit*>("POSTAMBLEB")), nullptr);

    // Special ASCII pastes what the picker composed at the caret.
    QLineEdit* sot = comms->findChild<QLineEdit*>("SOT_TEXT");
    QTest::keyClicks(sot, "AB");
    sot->setCursorPosition(1);
    NotationField* f = g->field(sot);
    g->set_special_char_runner([](QWidget*) {
        QApplication::clipboard()->setText("/0D/0D");
        return 1;
    });
    EXPECT_TRUE(g->command(cmd_edit_special_ascii, *f));
    EXPECT_EQ(sot->text(), "A/0D/0DB");
    click(comms.get(), "ok");
    EXPECT_EQ(setup.SOT_TEXT, "A\r\rB");
}

TEST_F(SetupDialogs, TextFieldsTakeTheirLengthsAndShowLongerStoredTextsWhole)
{
    setup.SOT_TEXT = std::string(250, '\x01'); // 750 characters of notation
    auto comms = open(cmd_portable_communications);
    QLineEdit* sot = find<QLineEdit>(comms.get(), "SOT_TEXT");
    EXPECT_EQ(sot->text().size(), 750);
    click(comms.get(), "ok");
    EXPECT_EQ(setup.SOT_TEXT, std::string(250, '\x01'));

    auto amble = open(cmd_preamble_postamble);
    QLineEdit* pre = find<QLineEdit>(amble.get(), "PREAMBLEB");
    QTest::keyClicks(pre, QString(40, 'x'));
    EXPECT_EQ(pre->text().size(), 32);
    QLineEdit* init = find<QLineEdit>(comms.get(), "MODEMINIT");
    EXPECT_EQ(init->maxLength(), 99);
}

TEST_F(SetupDialogs, ListsAndRadioButtonsShowAndStorePositions)
{
    setup.BAUDRATEX = 7;
    setup.TRIGGER_MODE = 2;
    setup.DEFMODE = 1;
    auto comms = open(cmd_portable_communications);
    QComboBox* baud = find<QComboBox>(comms.get(), "BAUDRATEX");
    EXPECT_EQ(baud->currentText(), "38400");
    QStringList entries;
    for (int i = 0; i < baud->count(); ++i)
        entries << baud->itemText(i);
    EXPECT_EQ(entries.join(",").toStdString(), "300,600,1200,2400,4800,9600,19200,38400,57600");
    baud->setCurrentIndex(8);
    click(comms.get(), "ok");
    EXPECT_EQ(setup.BAUDRATEX, 8);

    auto laser = open(cmd_laser_ccd);
    EXPECT_TRUE(find<QRadioButton>(laser.get(), "TRIGGER_MODE.2")->isChecked());
    EXPECT_EQ(find<QRadioButton>(laser.get(), "TRIGGER_MODE.3")->text(), "Blink");
    click(laser.get(), "TRIGGER_MODE.3");
    click(laser.get(), "ok");
    EXPECT_EQ(setup.TRIGGER_MODE, 3);

    auto mode = open(cmd_non_portable_mode);
    EXPECT_TRUE(find<QRadioButton>(mode.get(), "DEFMODE.1")->isChecked());
    click(mode.get(), "DEFMODE.0");
    click(mode.get(), "ok");
    EXPECT_EQ(setup.DEFMODE, 0);
}

TEST_F(SetupDialogs, ValueOutsideAListShowsNoEntryAndIsKept)
{
    setup.BAUDRATEX = 12;
    setup.TRIGGER_MODE = 9;
    auto comms = open(cmd_portable_communications);
    EXPECT_EQ(find<QComboBox>(comms.get(), "BAUDRATEX")->currentIndex(), -1);
    click(comms.get(), "ok");
    EXPECT_EQ(setup.BAUDRATEX, 12);

    auto laser = open(cmd_laser_ccd);
    EXPECT_EQ(laser->findChild<QButtonGroup*>("buttons")->checkedId(), -1);
    click(laser.get(), "ok");
    EXPECT_EQ(setup.TRIGGER_MODE, 9);
}

TEST_F(SetupDialogs, CancelAndTheCloseBoxChangeNothing)
{
    for (const bool close_box : {false, true}) {
        setup = SETUP_OPTIONS{};
        int result = -1;
        when_modal([&](QWidget* d) {
            find<QComboBox>(d, "PROTOCOLX")->setCurrentIndex(0);
            find<QComboBox>(d, "FLOW_CONTROL")->setCurrentIndex(0);
            click_arrow(d, "SERTIMEX", +1, 3);
            QTest::keyClicks(find<QLineEdit>(d, "PHONENUM"), "555");
            QTest::keyClicks(find<QLineEdit>(d, "SOT_TEXT"), "/02");
            click(d, "MDMTIMOUT");
            if (close_box)
                d->close();
            else
                click(d, "cancel");
        });
        result = TRANSMITPROC(nullptr);
        EXPECT_EQ(result, 0) << close_box;
        EXPECT_EQ(setup.PROTOCOLX, 1);
        EXPECT_EQ(setup.FLOW_CONTROL, 2);
        EXPECT_EQ(setup.SERTIMEX, 0);
        EXPECT_EQ(setup.PHONENUM, "");
        EXPECT_EQ(setup.SOT_TEXT, "");
        EXPECT_EQ(setup.MDMTIMOUT, 0);
    }
}

TEST_F(SetupDialogs, OkStoresOnlyTheBitsItsDialogShows)
{
    setup.C128FLAGS = 0xF8; // bits 3..7 belong to no box of the dialog
    auto d = open(cmd_code128);
    for (const char* box : {"C128FLAGS.0", "C128FLAGS.1", "C128FLAGS.2"}) {
        EXPECT_FALSE(find<QCheckBox>(d.get(), box)->isChecked()) << box;
        click(d.get(), box);
    }
    const SETUP_OPTIONS before = setup;
    click(d.get(), "ok");
    EXPECT_EQ(setup.C128FLAGS, 0xFF);
    // Nothing else moved.
    SETUP_OPTIONS expected = before;
    expected.C128FLAGS = 0xFF;
    for (const SETUP_OPTION& o : setup_option_table)
        EXPECT_EQ(int{expected.*o.member}, int{setup.*o.member}) << o.name;
}

TEST_F(SetupDialogs, EveryDialogHasOkAndCancelAndLabelsItsFields)
{
    for (const SetupDialogSpec& desc : setup_dialogs()) {
        auto d = open(desc.command);
        ASSERT_NE(d, nullptr) << desc.title;
        EXPECT_EQ(d->windowTitle().toStdString(), desc.title);
        QPushButton* ok = d->findChild<QPushButton*>("ok");
        QPushButton* cancel = d->findChild<QPushButton*>("cancel");
        ASSERT_TRUE(ok && cancel) << desc.title;
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_EQ(cancel->text(), "Cancel");
        EXPECT_TRUE(ok->isDefault());
        // Each field's label names it (its buddy), in the order of the
        // controls from the top of each column.
        for (QLabel* l : d->findChildren<QLabel*>())
            EXPECT_NE(l->buddy(), nullptr) << desc.title << ": " << l->text().toStdString();
    }
}

} // namespace
} // namespace kovra
