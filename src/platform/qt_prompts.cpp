#include "platform/qt_prompts.h"

#include "platform/temp_file.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QVBoxLayout>

#include <functional>

namespace kovra {

namespace {

QPointer<QWidget> fallback_owner;
std::function<void(QWidget*)> place_window;

} // namespace

void set_prompt_fallback_owner(QWidget* owner)
{
    fallback_owner = owner;
}

void set_prompt_window_placer(std::function<void(QWidget*)> placer)
{
    place_window = std::move(placer);
}

int exec_modal(QDialog& dialog)
{
    if (dialog.parentWidget())
        dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}

QWidget* prompt_owner()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return fallback_owner.data();
}

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

QMessageBox::Icon qt_icon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Stop:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Answer QtPrompts::message_box(const std::string& text, const std::string& caption, Icon icon,
                              Buttons buttons)
{
    // Message texts use \r\n or \n for line breaks.
    QString body = q(text);
    body.replace("\r\n", "\n").replace('\r', '\n');
    QMessageBox box(qt_icon(icon), q(caption), body, QMessageBox::NoButton, prompt_owner());
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    const int r = exec_modal(box);
    switch (r) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Retry:
        return Answer::Retry;
    default:
        break;
    }
    // Closing a box from its frame counts as its escape button.
    if (buttons == Buttons::OkCancel || buttons == Buttons::YesNoCancel ||
        buttons == Buttons::RetryCancel)
        return r == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
    if (buttons == Buttons::YesNo)
        return Answer::No;
    return Answer::Ok;
}

void QtPrompts::beep()
{
    QApplication::beep();
}

void QtPrompts::progress_open(const std::string& caption, const std::string& label, long total)
{
    progress_close();
    auto* w = new QWidget(prompt_owner(), Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(q(caption));
    auto* layout = new QVBoxLayout(w);
    label_ = new QLabel(q(label), w);
    bar_ = new QProgressBar(w);
    bar_->setTextVisible(false);
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    w->resize(260, 70);
    total_ = total;
    window_ = w;
    if (place_window)
        place_window(w);
    w->show();
    w->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPrompts::progress_update(long position)
{
    if (!window_)
        return;
    int value = 0;
    if (total_ > 0) {
        const double f = static_cast<double>(position) / static_cast<double>(total_);
        value = static_cast<int>(std::min(1.0, std::max(0.0, f)) * 1000.0);
    }
    if (value != bar_->value()) {
        bar_->setValue(value);
        // Drawn synchronously: the operation holds the event loop meanwhile.
        bar_->repaint();
    }
}

void QtPrompts::progress_close()
{
    if (window_)
        window_->close();
    window_ = nullptr;
    label_ = nullptr;
    bar_ = nullptr;
}

namespace {

QString filter_string(const std::vector<FileFilter>& filters)
{
    QStringList parts;
    for (const auto& f : filters) {
        // Files from the terminal's world often have upper-case names, and
        // the dialog matches patterns by case: offer both spellings.
        QStringList patterns;
        for (const QString& p : q(f.pattern).split(';', Qt::SkipEmptyParts)) {
            patterns << p;
            if (p.toUpper() != p)
                patterns << p.toUpper();
        }
        parts << q(f.description) + " (" + patterns.join(' ') + ")";
    }
    return parts.join(";;");
}

std::optional<FileDialogAnswer> run_dialog(const FileDialogRequest& r, bool save)
{
    QFileDialog dialog(prompt_owner());
    prepare_file_dialog(dialog, r, save);
    if (exec_modal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileDialogAnswer a;
    a.path = dialog.selectedFiles().front().toStdString();
    a.filter_index = selected_filter_index(dialog, r);
    return a;
}

} // namespace

void prepare_file_dialog(QFileDialog& dialog, const FileDialogRequest& r, bool save)
{
    dialog.setWindowTitle(q(r.title));
    // No folder means the current one: an empty folder would open the
    // dialog on the "Computer" view, and a name typed there lands at the
    // root of the file system.
    dialog.setDirectory(r.start_dir.empty() ? QDir::currentPath() : q(r.start_dir));
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(
        save ? QFileDialog::AnyFile
             : (r.file_must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    if (!r.confirm_overwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // The list shows each filter by its own description ("Kovra Setup
    // Files(*.CFK)"), not followed by the patterns added for the other case.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList list = filter_string(r.filters).split(";;");
    dialog.setNameFilters(list);
    if (r.initial_filter >= 0 && r.initial_filter < list.size())
        dialog.selectNameFilter(list[r.initial_filter]);
    if (!r.initial_name.empty())
        dialog.selectFile(q(r.initial_name));
}

int selected_filter_index(const QFileDialog& dialog, const FileDialogRequest& r)
{
    // With the details hidden Qt reports the entry as it is shown, that is
    // by its description alone.
    const QString chosen = dialog.selectedNameFilter();
    const QStringList list = dialog.nameFilters();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (list[i] == chosen)
            return i;
        if (i < static_cast<int>(r.filters.size()) && q(r.filters[i].description) == chosen)
            return i;
    }
    return -1;
}

std::optional<FileDialogAnswer> QtFileDialogs::open_file(const FileDialogRequest& request)
{
    return run_dialog(request, false);
}

std::optional<FileDialogAnswer> QtFileDialogs::save_file(const FileDialogRequest& request)
{
    return run_dialog(request, true);
}

} // namespace kovra
