#pragma once
// The "Lookup Table Definition" dialog: the search options, six entry boxes
// over the table's entries with a scroll bar, Add, Insert and Delete, and
// the error message with its preview. It edits lookup_dialogs.build_string
// in place, so that every part of the definition the user does not touch
// stays as it was. Run it through get_lookup_table_string
// (qt_lookup_definition.h); tests and the gallery may build it directly.

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace kovra {

class LcdLines;
class NotationField;
class NotationGroup;

class LookupTableDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int entry_boxes = 6;

    // Opens on lookup_dialogs.build_string: a text that is not a table
    // definition becomes "T", an empty table.
    explicit LookupTableDialog(QWidget* parent = nullptr);
    ~LookupTableDialog() override;

    // The definition confirmed with OK (normalised); valid after the dialog
    // ended with result 1.
    const std::string& definition() const { return result_; }

    QLineEdit* entry_box(int i) const { return entries_[static_cast<std::size_t>(i)]; }
    QScrollBar* scroll_bar() const { return scroll_; }
    QLineEdit* message_box() const { return message_; }
    LcdLines* error_lines() const { return error_lines_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int box_of(const QObject* o) const;
    void redisplay();
    void update_scroll_range();
    void begin_edit(int box);
    void end_edit();
    void commit(int box);
    void commit_focused();
    void show_from(int index_base, int keep_box);
    void move_down(int box, bool append_at_end);
    void move_up(int box);
    void add_entry();
    void insert_entry();
    void delete_entry();
    // After Add, Insert or Delete: count, redisplay, scroll range, changed
    // mark, no entry being edited; with focus_box, the focus goes back to
    // the entry list at that box and its entry is edited.
    void after_table_change(int focus_box = -1);
    void update_error_preview();
    void mark_changed();
    void ok();

    NotationGroup* notation_ = nullptr;
    QCheckBox* accept_ = nullptr;
    QCheckBox* partial_ = nullptr;
    std::array<QLineEdit*, entry_boxes> entries_{};
    std::array<NotationField*, entry_boxes> entry_fields_{};
    QScrollBar* scroll_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_ = nullptr;
    LcdLines* error_lines_ = nullptr;
    QLineEdit* message_ = nullptr;
    NotationField* message_field_ = nullptr;
    int current_box_ = -1; // the box whose entry is being edited
    std::string result_;
};

} // namespace kovra
