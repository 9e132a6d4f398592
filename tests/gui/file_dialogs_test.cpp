#include "platform/qt_prompts.h"
#include "support/temp_dir.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>

#include <gtest/gtest.h>

namespace kovra {
namespace {

// The file-type list shows each filter exactly as the window names it, and
// the chosen entry maps back to its position in the request.
TEST(QtFileDialogs, FilterListShowsTheDescriptionsAndMapsTheChoiceBack)
{
    test::TempDir dir;
    FileDialogRequest r;
    r.title = "Open Setup";
    r.start_dir = dir.path();
    r.filters = {{"Kovra Setup Files(*.CFK)", "*.cfk"},
                 {"Luvan Setup Files(*.CFG)", "*.cfg"},
                 {"All Files(*.*)", "*"}};
    r.initial_filter = 1;
    r.file_must_exist = true;
    QFileDialog dialog;
    prepare_file_dialog(dialog, r, false);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Open Setup");

    auto* combo = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(combo, nullptr);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    EXPECT_EQ(shown.join("|").toStdString(),
              "Kovra Setup Files(*.CFK)|Luvan Setup Files(*.CFG)|All Files(*.*)");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(selected_filter_index(dialog, r), 1);
    combo->setCurrentIndex(0);
    EXPECT_EQ(selected_filter_index(dialog, r), 0);
}

// An empty working folder (C_DIRECT= in the settings) opens the dialog in
// the current folder, not on the "Computer" view, where a typed name would
// be saved at the root of the file system.
TEST(QtFileDialogs, EmptyStartFolderMeansTheCurrentFolder)
{
    test::TempDir dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
    FileDialogRequest r;
    r.title = "Save Setup";
    r.filters = {{"Setup Files(*.CFK)", "*.cfk"}};
    r.start_dir.clear();
    QFileDialog dialog;
    prepare_file_dialog(dialog, r, true);
    // The dialog's own file model shows the folder it is in; with no folder
    // at all its root is the "Computer" view.
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(QFileInfo(model->rootPath()).canonicalFilePath(),
              QFileInfo(QString::fromStdString(dir.path())).canonicalFilePath())
        << model->rootPath().toStdString();
    QDir::setCurrent(before);
}

} // namespace
} // namespace kovra
