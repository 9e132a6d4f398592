#include "shell/help_window.h"

#include "common/app_name.h"
#include "common/shell_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kovra {

QString help_directory()
{
    const QString exe = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        exe + "/help",
        exe + "/../share/kovra-programmer/help",
        QStringLiteral(KOVRA_SOURCE_HELP_DIR),
    };
    for (const QString& c : candidates)
        if (QFileInfo::exists(c + "/index.html"))
            return QDir(c).canonicalPath();
    return QStringLiteral(KOVRA_SOURCE_HELP_DIR);
}

QList<HelpHit> search_help(const QString& words)
{
    QList<HelpHit> hits;
    const QStringList terms = words.simplified().split(' ', Qt::SkipEmptyParts);
    if (terms.isEmpty())
        return hits;
    const QDir dir(help_directory());
    static const QRegularExpression tags("<[^>]*>");
    static const QRegularExpression title_tag("<title>(.*)</title>",
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : dir.entryList({"*.html"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(f.readAll());
        QString text = html;
        text.replace(tags, " ");
        // A page is a hit when it holds every word, in any case.
        bool all = true;
        for (const QString& t : terms)
            all = all && text.contains(t, Qt::CaseInsensitive);
        if (!all)
            continue;
        const auto m = title_tag.match(html);
        hits.append({name, m.hasMatch() ? m.captured(1).trimmed() : name});
    }
    return hits;
}

QWidget* make_help_window(QWidget* owner)
{
    auto* w = new QWidget(owner, Qt::Window);
    w->setObjectName("help_window");
    w->setWindowTitle(QString::fromStdString(appName) + " Help");
    auto* layout = new QVBoxLayout(w);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton("&Contents", w);
    auto* back = new QPushButton("&Back", w);
    auto* forward = new QPushButton("&Forward", w);
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* search = new QLineEdit(w);
    search->setObjectName("help_search");
    search->setPlaceholderText("Search the manual");
    search->setClearButtonEnabled(true);
    buttons->addWidget(search, 1);
    auto* split = new QSplitter(w);
    auto* hits = new QListWidget(split);
    hits->setObjectName("help_hits");
    hits->hide();
    auto* browser = new QTextBrowser(split);
    browser->setObjectName("help_browser");
    browser->setOpenExternalLinks(false);
    browser->setSearchPaths({help_directory()});
    const QUrl index = QUrl::fromLocalFile(help_directory() + "/index.html");
    browser->setSource(index);
    split->setStretchFactor(1, 1);
    layout->addWidget(split);
    QObject::connect(search, &QLineEdit::returnPressed, hits, [search, hits] {
        hits->clear();
        for (const HelpHit& h : search_help(search->text())) {
            auto* item = new QListWidgetItem(h.title, hits);
            item->setData(Qt::UserRole, h.file);
        }
        if (hits->count() == 0 && !search->text().trimmed().isEmpty())
            new QListWidgetItem("Nothing found", hits);
        hits->setVisible(!search->text().trimmed().isEmpty());
    });
    QObject::connect(hits, &QListWidget::itemActivated, browser, [browser](QListWidgetItem* item) {
        const QString file = item->data(Qt::UserRole).toString();
        if (!file.isEmpty())
            browser->setSource(QUrl::fromLocalFile(help_directory() + "/" + file));
    });
    QObject::connect(hits, &QListWidget::itemClicked, hits, &QListWidget::itemActivated);
    QObject::connect(contents, &QPushButton::clicked, browser,
                     [browser, index] { browser->setSource(index); });
    QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    QObject::connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    back->setEnabled(false);
    forward->setEnabled(false);
    w->resize(640, 520);
    return w;
}

void show_help_topics(QWidget* owner)
{
    static QPointer<QWidget> window;
    if (!window)
        window = make_help_window(owner);
    else if (auto* browser = window->findChild<QTextBrowser*>("help_browser"))
        browser->setSource(QUrl::fromLocalFile(help_directory() + "/index.html"));
    window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace kovra
