#pragma once
// The prompts and file dialogs of the desktop program: QMessageBox with the
// named icon, the system beep, a small modeless progress window, QFileDialog.

#include "platform/file_dialogs.h"
#include "platform/prompts.h"

#include <QPointer>

#include <functional>

class QDialog;
class QFileDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace kovra {

class QtPrompts : public Prompts {
public:
    Answer message_box(const std::string& text, const std::string& caption, Icon icon,
                       Buttons buttons) override;
    void beep() override;
    void progress_open(const std::string& caption, const std::string& label, long total) override;
    void progress_update(long position) override;
    void progress_close() override;

private:
    QPointer<QWidget> window_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    long total_ = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    std::optional<FileDialogAnswer> open_file(const FileDialogRequest& request) override;
    std::optional<FileDialogAnswer> save_file(const FileDialogRequest& request) override;
};

// Sets a file dialog up as the request asks: title, starting folder, filters
// (listed by their descriptions), the initial filter, the proposed name and
// the overwrite question.
void prepare_file_dialog(QFileDialog& dialog, const FileDialogRequest& request, bool save);
// The position in request.filters of the filter chosen in the dialog, or -1.
int selected_filter_index(const QFileDialog& dialog, const FileDialogRequest& request);

// The window message boxes and dialogs belong to: the active modal window,
// else the active window, else the fallback owner (the main window, set by
// the program once it exists).
QWidget* prompt_owner();
void set_prompt_fallback_owner(QWidget* owner);
// Runs a dialog modal to its own windows only: it blocks its parent and
// their parents, not a window beside them such as the comm monitor, as the
// program's windows wait for each other. A dialog without a parent blocks
// the whole program. Returns what exec() returns.
int exec_modal(QDialog& dialog);

// How the progress window is placed when it opens (the program centres it
// as every dialog); without a placer the window system places it.
void set_prompt_window_placer(std::function<void(QWidget*)> placer);

} // namespace kovra
