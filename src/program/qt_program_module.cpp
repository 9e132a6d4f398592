#include "program/qt_program_module.h"

#include "common/commands.h"
#include "program/lookup/qt_lookup_gallery.h"
#include "program/programming_window.h"
#include "program/qt_programming_gallery.h"

namespace kovra {

WindowModule program_window_module()
{
    WindowModule m;
    m.commands.push_back({cmd_programming, [](CommandHost& h) { PROGRAMMINGPROC(h.window); }});
    m.gallery = [](GalleryContext& ctx, QWidget& owner) {
        lookup_gallery(ctx, owner);
        programming_gallery(ctx, owner);
    };
    return m;
}

} // namespace kovra
