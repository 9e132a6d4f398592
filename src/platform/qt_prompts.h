#pragma once
// The prompts and file dialogs of the desktop program: QMessageBox with the
// named icon, the system beep, a small modeless progress window, QFileDialog.

#include "platform/file_dialogs.h"
#include "platform/prompts.h"

#include <QPointer>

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

// The window message boxes and dialogs belong to: the active modal window,
// else the active window, else the main window.
QWidget* prompt_owner();

} // namespace kovra
