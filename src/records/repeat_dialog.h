#pragma once
// REPEATADDPROC, REPEATINSERTPROC, REPEATDELETEPROC: the file editor's three
// repeat dialogs. The choice list, the number boxes with their spin arrows
// and the default data are handed to the repeat operations
// (file_editor_repeat.h), which check them, say what is wrong and do the
// work; the dialog closes only when the operation ran.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kovra {

class SpinArrows;

enum class RepeatKind { add, insert, remove };

class RepeatDialog : public QDialog {
    Q_OBJECT
public:
    RepeatDialog(RepeatKind kind, QWidget* parent = nullptr);

    RepeatKind kind() const { return kind_; }
    QLineEdit* count_box() const { return count_; }      // "Rep. Add"
    QComboBox* interval_list() const { return choice_; } // "Rep. Insert", "Rep. Delete"
    QLineEdit* start_box() const { return start_; }      // "Rep. Insert", "Rep. Delete"
    QLineEdit* data_box() const { return data_; }        // "Rep. Add", "Rep. Insert"
    SpinArrows* arrows() const { return arrows_; }
    QPushButton* ok_button() const { return ok_; }

public slots:
    void accept() override;

private:
    void step(bool up);

    RepeatKind kind_;
    QLineEdit* count_ = nullptr;
    QComboBox* choice_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* data_ = nullptr;
    SpinArrows* arrows_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Each runs its dialog modally over owner: 1 when the operation ran, 0 when
// cancelled.
int REPEATADDPROC(QWidget* owner);
int REPEATINSERTPROC(QWidget* owner);
int REPEATDELETEPROC(QWidget* owner);

} // namespace kovra
