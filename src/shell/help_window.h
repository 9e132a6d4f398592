#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace kovra {

// The folder that holds index.html of the manual: help/ beside the program,
// else the installed manual's folder relative to the program's (for
// /usr/bin, /usr/share/kovra-programmer/help), else, for a program of the
// build tree, the source tree's help/.
QString help_directory();

// A page of the manual that holds every word searched for.
struct HelpHit {
    QString file;  // index.html
    QString title; // the page's <title>
};
QList<HelpHit> search_help(const QString& words);

// "Help Topics": shows the manual at its contents in the help window (with
// a search of all its pages), creating the window on first use and bringing
// it forward afterwards. While a modal window is open the help window
// belongs to that one, so that the modality does not lock the manual.
void show_help_topics(QWidget* owner);

// The help window when it is on show, else nullptr.
QWidget* shown_help_window();

// Makes F1 open the manual in every window of the program (the main window
// and every dialog over it). Installed once; later calls do nothing.
void install_manual_key();

// The help window itself, not shown (for the gallery and tests). It closes
// with its "Close" button, Escape and Ctrl+W.
QWidget* make_help_window(QWidget* owner);

} // namespace kovra
