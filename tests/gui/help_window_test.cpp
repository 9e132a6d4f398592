#include "shell/help_window.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
} // namespace kovra
