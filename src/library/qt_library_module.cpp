#include "library/qt_library_module.h"

#include "common/commands.h"
#include "library/file_extraction_dialog.h"
#include "library/librarian_window.h"
#include "library/library_extract.h"
#include "library/library_list.h"
#include "widgets/qt_gallery.h"

#include <QListWidget>

namespace kovra {

namespace {

void library_gallery(GalleryContext& ctx, QWidget& owner)
{
    {
        LibrarianWindow w(&owner);
        ctx.save(&w, "Librarian - empty");
    }
    {
        LibrarianWindow w(&owner);
        library.library_files = {"/home/kovra/Documents/Kovra Utilities/ORDERS.PGK",
                                 "/home/kovra/Documents/Kovra Utilities/ITEMS.LKK",
                                 "/home/kovra/Documents/Kovra Utilities/STORE1.CFK"};
        library.library_list_total = 4;
        library.library_list_selection = 1;
        library.library_name = "/home/kovra/Documents/Kovra Utilities/STORE1.LBK";
        library.save_enabled = true;
        w.show_list();
        ctx.save(&w, "Librarian - with files");
        reset_library_state();
    }
    EXTRACT_FILE_LIST files;
    files.ptr = "STORE1.LBK";
    files.lines = {"Program (ORDERS)", "Lookup (ITEMS)", "Setup", library_end_marker};
    files.members.resize(3);
    files.library_list_total = 4;
    files.library_list_selection = 0;
    FileExtractionDialog d(files, &owner);
    ctx.save(&d);
}

} // namespace

WindowModule library_window_module()
{
    WindowModule m;
    m.commands.push_back({cmd_librarian, [](CommandHost& h) { LIBRARYPROC(h.window); }});
    m.gallery = library_gallery;
    return m;
}

void use_file_extraction_dialog()
{
    library_hooks.choose_library_member = &EXTRACTFILEPROC;
}

} // namespace kovra
