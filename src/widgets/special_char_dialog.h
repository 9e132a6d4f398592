#pragma once
// SPECIALCHARPROC: the "Special ASCII Characters" picker. The user composes
// a text of special key codes in notation (by picking entries of the table
// or typing); Done puts it on the clipboard, from where the notation field
// that asked for it pastes it.

#include <QDialog>
#include <QString>

#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kovra {

class SpecialCharDialog : public QDialog {
    Q_OBJECT
public:
    // Longest composition, in characters.
    static constexpr int composition_limit = 250;

    explicit SpecialCharDialog(QWidget* parent = nullptr);

    QLineEdit* composition() const { return composition_; }
    QListWidget* list() const { return list_; }
    QPushButton* add_button() const { return add_; }
    QPushButton* done_button() const { return done_; }
    QPushButton* cancel_button() const { return cancel_; }

    // The list's tab stops in pixels, from 2, 44 and 124 dialog units.
    const std::vector<int>& tab_stops() const { return tab_stops_; }

    // Appends the selected entry's code to the composition line; nothing
    // when no entry is selected, a beep when the line has no room for it.
    void add_selected();
    // Done: the whole composition on the clipboard, result 1.
    void finish();

protected:
    // ADDSPECIALPROC: Enter and Space in the list add the selected code.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* composition_;
    QListWidget* list_;
    QPushButton* add_;
    QPushButton* done_;
    QPushButton* cancel_;
    std::vector<int> tab_stops_;
};

// Fills the dialog's list: one "%s\t%s\t%s" line (code, ASCII name, what it
// does on the terminal) per entry of char_table.
void create_specialchar_table(SpecialCharDialog* dialog);

// Runs the dialog modally, centred. 1 after Done (the composition is then on
// the clipboard), 0 after Cancel or the close box (the clipboard untouched).
int SPECIALCHARPROC(QWidget* parent);

} // namespace kovra
