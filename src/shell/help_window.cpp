#include "shell/help_window.h"

#include "shell/shell_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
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

QWidget* make_help_window(QWidget* owner)
{
    auto* w = new QWidget(owner, Qt::Window);
    w->setObjectName("help_window");
    w->setWindowTitle(QString::fromStdString(shell.appName) + " Help");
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
    auto* browser = new QTextBrowser(w);
    browser->setObjectName("help_browser");
    browser->setOpenExternalLinks(false);
    browser->setSearchPaths({help_directory()});
    const QUrl index = QUrl::fromLocalFile(help_directory() + "/index.html");
    browser->setSource(index);
    layout->addWidget(browser);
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
