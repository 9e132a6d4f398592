#include "gui_test_helpers.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace kovra {
namespace {

QStringList files_of(const QList<HelpHit>& hits)
{
    QStringList files;
    for (const HelpHit& h : hits)
        files << h.file;
    return files;
}

TEST(HelpWindow, OpensAtTheContents)
{
    std::unique_ptr<QWidget> w(make_help_window(nullptr));
    auto* browser = w->findChild<QTextBrowser*>("help_browser");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->source().toLocalFile().endsWith("/index.html"));
    EXPECT_TRUE(browser->toPlainText().contains("Contents"));
}

TEST(HelpWindow, SearchFindsThePagesHoldingEveryWord)
{
    // Words in any case, across tags; every word must be on the page.
    const QStringList settings = files_of(search_help("RURORO.INI   P_DIRECT"));
    EXPECT_TRUE(settings.contains("settings.html")) << settings.join(",").toStdString();
    EXPECT_FALSE(settings.contains("notation.html"));
    EXPECT_TRUE(search_help("   ").isEmpty());

    std::unique_ptr<QWidget> w(make_help_window(nullptr));
    auto* search = w->findChild<QLineEdit*>("help_search");
    auto* list = w->findChild<QListWidget*>("help_hits");
    auto* browser = w->findChild<QTextBrowser*>("help_browser");
    ASSERT_TRUE(search && list && browser);
    search->setText("p_direct");
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_GE(list->count(), 1);
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == "settings.html")
            item = list->item(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Settings and working folders");
    emit list->itemActivated(item);
    EXPECT_TRUE(browser->source().toLocalFile().endsWith("/settings.html"));

    search->setText("zzqqxx");
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), "Nothing found");
}

// The help window on show, closed by close_with.
void expect_closes(const std::function<void(QWidget*)>& close_with, const char* how)
{
    QWidget* help = shown_help_window();
    ASSERT_NE(help, nullptr) << how;
    QApplication::setActiveWindow(help);
    close_with(help);
    EXPECT_EQ(shown_help_window(), nullptr) << how;
}

TEST(HelpWindow, ClosesWithItsButtonEscapeAndCtrlW)
{
    QWidget owner;
    const std::pair<const char*, std::function<void(QWidget*)>> ways[] = {
        {"Close",
         [](QWidget* help) {
             auto* b = help->findChild<QPushButton*>("help_close");
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->text().remove('&'), "Close");
             b->click();
         }},
        {"Escape", [](QWidget* help) { QTest::keyClick(help, Qt::Key_Escape); }},
        {"Escape in the search box",
         [](QWidget* help) {
             QTest::keyClick(help->findChild<QLineEdit*>("help_search"), Qt::Key_Escape);
         }},
        {"Ctrl+W", [](QWidget* help) { QTest::keyClick(help, Qt::Key_W, Qt::ControlModifier); }},
    };
    for (const auto& [how, close_with] : ways) {
        show_help_topics(&owner);
        expect_closes(close_with, how);
    }
}

TEST(HelpWindow, F1OpensTheManualInTheMainWindowAndInAModalDialog)
{
    test::FreshSettings fresh;
    MainWindow main;
    main.show();
    QApplication::setActiveWindow(&main);
    QTest::keyClick(&main, Qt::Key_F1);
    QWidget* help = shown_help_window();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parentWidget(), &main);
    // F1 in the help window itself brings it forward with its owner kept.
    QTest::keyClick(help->findChild<QLineEdit*>("help_search"), Qt::Key_F1);
    ASSERT_EQ(shown_help_window(), help);
    EXPECT_EQ(help->parentWidget(), &main);
    help->close();

    // In a dialog the manual belongs to the dialog, which the modality would
    // otherwise keep it from.
    QDialog dialog(&main);
    auto* box = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(box);
    QWidget* owner = nullptr;
    test::when_modal([&](QWidget* d) {
        QTest::keyClick(box, Qt::Key_F1);
        if (QWidget* h = shown_help_window()) {
            owner = h->parentWidget();
            h->close();
        }
        d->close();
    });
    dialog.exec();
    EXPECT_EQ(owner, &dialog);
}

} // namespace
} // namespace kovra
