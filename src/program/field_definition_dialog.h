#pragma once
// FIELDDEFPROC: the "Field Definition" dialog, in which the user sets every
// option of one field and walks to the previous and next fields. The
// behaviour lives in field_editor.h; this window mirrors a FieldEditorView
// onto its widgets and hands the user's actions to it.

#include "program/field_editor.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace kovra {

class LcdPreviewBox;
class NotationGroup;
class SpinArrows;

class FieldDefinitionDialog : public QDialog {
    Q_OBJECT
public:
    // Shows program.current_field; the caller has set it, the selection and
    // new_field.
    explicit FieldDefinitionDialog(QWidget* parent = nullptr);
    ~FieldDefinitionDialog() override;

    // The widget of a control (object names are the control names:
    // "header_input", "start_row", "prompt", "done", ...).
    QWidget* control(FieldControl c) const { return widgets_[index_of(c)]; }
    SpinArrows* arrows(FieldControl c) const { return arrows_[index_of(c)]; }
    QLabel* prompt_label() const { return prompt_label_; }
    QLabel* info_panel() const { return info_; }
    LcdPreviewBox* preview() const { return preview_; }
    const FieldEditorView& view() const { return view_; }

    // What the Define button runs: the lookup dialogs on the text of
    // "Lookup File/Tbl:". Tests may put a double in its place.
    using LookupRunner = std::function<std::pair<bool, std::string>(QWidget*, const std::string&)>;
    void set_lookup_runner(LookupRunner runner) { lookup_runner_ = std::move(runner); }

    void reject() override; // Cancel and the close box

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void push_view();
    void pull_view();
    void show_help(FieldControl c);
    void react(const std::function<void()>& reaction);
    void finish_move(int move);
    void define_lookup();
    FieldControl control_of(const QObject* widget, bool& found) const;

    FieldEditorView view_;
    std::array<QWidget*, field_control_count> widgets_{};
    std::array<SpinArrows*, field_control_count> arrows_{};
    QLabel* prompt_label_ = nullptr;
    QLabel* info_ = nullptr;
    LcdPreviewBox* preview_ = nullptr;
    NotationGroup* notation_ = nullptr;
    LookupRunner lookup_runner_;
    bool filling_ = false;
};

// Runs the dialog modally, centred: 1 when Done stored the field, else 0.
// Whatever the result, the caller rebuilds its field list.
int FIELDDEFPROC(QWidget* parent);

} // namespace kovra
