#pragma once
// EXTRACTFILEPROC: the "File Extraction" dialog, the member chooser that the
// program, lookup and setup readers show when they are handed a library.

#include <QDialog>

class QListWidget;
class QPushButton;

namespace kovra {

struct EXTRACT_FILE_LIST;

class FileExtractionDialog : public QDialog {
    Q_OBJECT
public:
    FileExtractionDialog(EXTRACT_FILE_LIST& files, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QPushButton* open_button() const { return open_; }
    // The member the user opened (an index into the list's members), or -1.
    int chosen() const { return chosen_; }

private:
    void show_selection();
    void open_selected();

    EXTRACT_FILE_LIST& files_;
    QListWidget* list_ = nullptr;
    QPushButton* open_ = nullptr;
    int chosen_ = -1;
};

// Shows the dialog modally over owner (a QWidget, or nullptr for the active
// window) and answers the chosen member's index, or -1 for Cancel and the
// close box. This is what the desktop program plugs into the library's
// member chooser.
int EXTRACTFILEPROC(void* owner, const EXTRACT_FILE_LIST& files);

} // namespace kovra
