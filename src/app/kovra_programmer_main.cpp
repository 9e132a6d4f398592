// kovra-programmer: the desktop utility. main() follows the classic start-up
// order: single copy, main window, remembered size, settings, centring,
// module defaults, show, command line, event loop, directories stored.

#include "app/gui_registry.h"
#include "common/directories.h"
#include "common/shell_state.h"
#include "common/version.h"
#include "platform/ini_file.h"
#include "platform/qt_prompts.h"
#include "platform/temp_file.h"
#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/qt_single_copy.h"
#include "widgets/qt_center.h"
#include "widgets/qt_gallery.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

using namespace kovra;

namespace {

// Renders every window to DIR and ends. The settings file of the user is
// never touched: a throw-away one in a temporary folder stands in.
int run_gallery(const QString& dir)
{
    char pattern[] = "/tmp/kovra-gallery-XXXXXX";
    const char* scratch = mkdtemp(pattern);
    if (scratch)
        set_settings_path(std::string(scratch) + "/RURORO.INI");
    QDir().mkpath(dir);
    register_all_commands();
    wire_hand_overs();
    MainWindow main;
    set_prompt_fallback_owner(&main);
    main.setAttribute(Qt::WA_DontShowOnScreen, true);
    reset_module_state();
    main.show();
    GalleryContext ctx;
    ctx.dir = dir;
    run_all_galleries(ctx, main);
    for (const QString& f : ctx.written)
        std::printf("%s\n", qPrintable(f));
    for (const QString& f : ctx.failed)
        std::fprintf(stderr, "could not write %s\n", qPrintable(f));
    if (scratch)
        QDir(scratch).removeRecursively();
    return ctx.failed.isEmpty() ? 0 : 1;
}

// The program's icon from the desktop's icon theme, else from the icon
// folders installed beside the program (a prefix the theme does not search).
QIcon program_icon()
{
    QIcon icon = QIcon::fromTheme("kovra-programmer");
    if (!icon.isNull())
        return icon;
    const QString icons = QCoreApplication::applicationDirPath() + "/../share/icons/hicolor";
    for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
        const QString png = icons + "/" + size + "/apps/kovra-programmer.png";
        if (QFileInfo::exists(png))
            icon.addFile(png);
    }
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before anything needs a display, so that it works anywhere.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kovra-programmer (Kovra Programmer) %s\n", KOVRA_VERSION);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("kovra-programmer");
    // The desktop entry's name, by which the desktop finds the program's
    // icon and groups its windows.
    QGuiApplication::setDesktopFileName(KOVRA_APP_ID);
    QApplication::setWindowIcon(program_icon());
    QtPrompts qt_prompts;
    QtFileDialogs qt_dialogs;
    set_prompts(&qt_prompts);
    set_file_dialogs(&qt_dialogs);
    set_prompt_window_placer(center_window);

    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args[1] == "--gallery")
        return run_gallery(args[2]);

    // One copy per user: a second start brings the first forward and ends.
    const QString socket = single_copy_socket_path();
    if (ask_running_copy_to_come_forward(socket))
        return 0;
    SingleCopyServer single_copy;
    if (!single_copy.listen(socket) && single_copy.other_copy_runs()) {
        // A copy started at the same moment got there first; it may not be
        // listening yet.
        for (int i = 0; i < 30 && !ask_running_copy_to_come_forward(socket); ++i)
            QThread::msleep(100);
        return 0;
    }

    register_all_commands();
    wire_hand_overs();
    shell.tempstr = default_main_title();
    MainWindow main;
    set_prompt_fallback_owner(&main);
    QObject::connect(
        &main, &MainWindow::quit_requested, &app, [] { QApplication::exit(0); },
        Qt::QueuedConnection);
    single_copy.set_window(&main);
    read_mainwindow_size(&main);
    load_module_settings();
    read_directory_setup();
    center_window(&main);
    reset_module_state();
    main.show();

    // The command line as one text, the words joined by single spaces (the
    // shell has already split it and taken the quotes that grouped words).
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        command_line += argv[i];
    }
    if (const int command = interpret_command_line(command_line))
        main.post_command(command);

    // bench/startup.sh: report the moment the shown window has been
    // processed by the event loop, then end as Exit does.
    if (qEnvironmentVariable("KOVRA_STARTUP_PROBE") == "exit") {
        QTimer::singleShot(0, &main, [&main] {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            std::printf("shown_ns=%lld\n",
                        static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            std::fflush(stdout);
            main.close();
        });
    }

    const int code = QApplication::exec();
    write_directory_setup();
    return code;
}
