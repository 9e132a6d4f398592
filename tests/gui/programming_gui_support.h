#pragma once
// Helpers of the programming window and field editor tests: a fresh
// program and settings, finding controls, typing and choosing as the user
// does, and answering the modal dialogs the windows open.

#include "common/directories.h"
#include "common/shell_state.h"
#include "gui_test_helpers.h"
#include "program/field_definition_dialog.h"
#include "program/field_editor.h"
#include "program/program_model.h"
#include "program/programming_window.h"
#include "program/qt_field_list.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace kovra::test {

// Every module value the programming window and the editor touch, reset
// before and after each test.
class ProgrammingGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset();
        directories.prog_directory = dir.path() + "/";
    }
    void TearDown() override
    {
        close_modals();
        reset();
    }
    static void reset()
    {
        program = PROGRAM_STATE{};
        init_programming();
        field_editor = FIELD_EDITOR_STATE{};
        directories = DIRECTORIES{};
        shell = SHELL_STATE{};
    }

    FreshSettings settings;
    TempDir dir;
    ScriptedPrompts prompts;
    ScriptedFileDialogs dialogs;
};

// A control of the Field Definition dialog.
template <class T> T* control(FieldDefinitionDialog* d, FieldControl c)
{
    T* w = qobject_cast<T*>(d->control(c));
    EXPECT_NE(w, nullptr) << index_of(c);
    return w;
}

// Replaces a box's text by typing: select all, then the new text (an empty
// text is a Backspace over the selection).
inline void retype(QLineEdit* e, const QString& text)
{
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, text);
}

// Picks an entry of a drop-down list as its popup does.
inline void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Runs body on the Field Definition dialog once it is up.
inline void when_editor(std::function<void(FieldDefinitionDialog*)> body)
{
    when_modal([body](QWidget* w) {
        auto* d = qobject_cast<FieldDefinitionDialog*>(w);
        if (!d) {
            ADD_FAILURE() << "the modal window is not the Field Definition dialog: "
                          << w->windowTitle().toStdString();
            return;
        }
        body(d);
        // A check that failed must not leave the dialog open; closing it
        // would ask about its changes, which the test has not scripted.
        if (d->isVisible())
            d->done(0);
    });
}

inline void click(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->click();
    else
        ADD_FAILURE() << "not a button";
}

inline std::vector<std::string> list_lines(ProgrammingWindow& w)
{
    std::vector<std::string> lines;
    FieldListBox* list = w.field_list();
    for (int i = 0; i < list->count(); ++i) {
        std::string line;
        for (QChar c : list->item(i)->text())
            line += static_cast<char>(c.unicode());
        lines.push_back(line);
    }
    return lines;
}

} // namespace kovra::test
