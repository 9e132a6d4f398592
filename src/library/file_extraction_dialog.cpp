#include "library/file_extraction_dialog.h"

#include "library/library_extract.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_dialog_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovra {

FileExtractionDialog::FileExtractionDialog(EXTRACT_FILE_LIST& files, QWidget* parent)
    : QDialog(parent), files_(files)
{
    setObjectName("EXTRACTFILEPROC");
    setWindowTitle("File Extraction");
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel("File List", this));
    list_ = new QListWidget(this);
    list_->setObjectName("file_list");
    list_->setMinimumSize(280, 160);
    // Member names are the library's bytes as they stand.
    for (const std::string& line : files_.lines)
        list_->addItem(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    root->addWidget(list_);

    auto* row = new QHBoxLayout;
    open_ = new QPushButton("Open", this);
    open_->setObjectName("open");
    open_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    cancel->setAutoDefault(false);
    row->addStretch();
    row->addWidget(open_);
    row->addWidget(cancel);
    row->addStretch();
    root->addLayout(row);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r < 0)
            return;
        files_.select(r);
        show_selection();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        files_.select(list_->row(item));
        if (files_.open_enabled())
            open_selected();
    });
    connect(open_, &QPushButton::clicked, this, [this] { open_selected(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    list_->setCurrentRow(files_.library_list_selection);
    show_selection();
    settle_default_button(this);
}

void FileExtractionDialog::show_selection()
{
    open_->setEnabled(files_.open_enabled());
}

void FileExtractionDialog::open_selected()
{
    if (!files_.open_enabled())
        return;
    chosen_ = files_.library_list_selection;
    accept();
}

int EXTRACTFILEPROC(void* owner, const EXTRACT_FILE_LIST& files)
{
    EXTRACT_FILE_LIST shown = files;
    auto* parent = static_cast<QWidget*>(owner);
    FileExtractionDialog d(shown, parent ? parent : prompt_owner());
    d.adjustSize();
    center_window(&d);
    return exec_modal(d) == QDialog::Accepted ? d.chosen() : -1;
}

} // namespace kovra
