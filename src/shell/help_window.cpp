#include "shell/help_window.h"

#include "common/app_name.h"
#include "common/shell_state.h"
#include "widgets/qt_text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kovra {

QString help_directory()
{
    // The program's own folder, with the links that led to it resolved.
    const QString exe = QCoreApplication::applicationDirPath();
    QStringList candidates = {
        exe + "/help",
        QDir::cleanPath(exe + "/" + QStringLiteral(KOVRA_HELP_FROM_BIN)),
    };
    // A program of the build tree (the programs, the test programs) reads
    // the manual where it is written. An installed copy never does, even on
    // the machine that built it.
    const QString build = QDir(QStringLiteral(KOVRA_BUILD_DIR)).canonicalPath();
    if (!build.isEmpty() && (exe == build || exe.startsWith(build + "/")))
        candidates << QStringLiteral(KOVRA_SOURCE_HELP_DIR);
    for (const QString& c : candidates)
        if (QFileInfo::exists(c + "/index.html"))
            return QDir(c).canonicalPath();
    // Where an installed program expects it; the window says it is missing.
    return candidates[1];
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
    w->setWindowTitle(utf8_to_qstring(appName) + " Help");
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
    auto* close = new QPushButton("C&lose", w);
    close->setObjectName("help_close");
    buttons->addWidget(close);
    QObject::connect(close, &QPushButton::clicked, w, &QWidget::close);
    // The keys that close a window on the desktop close this one too.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(key, w);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, w, &QWidget::close);
    }
    auto* split = new QSplitter(w);
    auto* hits = new QListWidget(split);
    hits->setObjectName("help_hits");
    hits->hide();
    auto* browser = new QTextBrowser(split);
    browser->setObjectName("help_browser");
    browser->setOpenExternalLinks(false);
    browser->setSearchPaths({help_directory()});
    const QUrl index = QUrl::fromLocalFile(help_directory() + "/index.html");
    if (QFileInfo::exists(index.toLocalFile()))
        browser->setSource(index);
    else
        browser->setPlainText("The manual was not found in " + help_directory() + ".");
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

namespace {

QPointer<QWidget>& help_window()
{
    static QPointer<QWidget> window;
    return window;
}

// F1 anywhere in the program: the manual for the window the key was
// pressed in.
class ManualKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        show_help_topics(static_cast<QWidget*>(watched)->window());
        return true;
    }
};

} // namespace

void show_help_topics(QWidget* owner)
{
    QPointer<QWidget>& window = help_window();
    // While a modal window is open only its own windows take input: the
    // manual then belongs to it, so that it can be read and closed.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* wanted = modal ? modal : owner;
    // F1 in the help window itself keeps its owner.
    if (window && wanted && (wanted == window || window->isAncestorOf(wanted)))
        wanted = window->parentWidget();
    if (!window) {
        window = make_help_window(wanted);
    } else {
        if (window->parentWidget() != wanted)
            window->setParent(wanted, window->windowFlags());
        if (auto* browser = window->findChild<QTextBrowser*>("help_browser"))
            browser->setSource(QUrl::fromLocalFile(help_directory() + "/index.html"));
    }
    window->showNormal();
    window->raise();
    window->activateWindow();
}

QWidget* shown_help_window()
{
    QWidget* w = help_window();
    return w && w->isVisible() ? w : nullptr;
}

void install_manual_key()
{
    static QPointer<QObject> filter;
    if (filter || !qApp)
        return;
    filter = new ManualKey(qApp);
    qApp->installEventFilter(filter);
}

} // namespace kovra
