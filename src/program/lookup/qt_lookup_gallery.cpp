#include "program/lookup/qt_lookup_gallery.h"

#include "program/lookup/lookup_choice_dialog.h"
#include "program/lookup/lookup_dialog_state.h"
#include "program/lookup/lookup_file_dialog.h"
#include "program/lookup/lookup_table_dialog.h"
#include "program/program_model.h"
#include "widgets/qt_gallery.h"

#include <QScrollBar>

namespace kovra {

namespace {

// The dialogs work on the module state; the gallery leaves it as it was.
class KeepLookupState {
public:
    KeepLookupState() : saved_(lookup_dialogs) {}
    ~KeepLookupState() { lookup_dialogs = saved_; }
    KeepLookupState(const KeepLookupState&) = delete;
    KeepLookupState& operator=(const KeepLookupState&) = delete;

private:
    LOOKUP_DIALOG_STATE saved_;
};

} // namespace

void lookup_gallery(GalleryContext& ctx, QWidget& main)
{
    KeepLookupState keep;
    {
        LookupChoiceDialog d(&main);
        ctx.save(&d);
    }
    {
        lookup_dialogs = LOOKUP_DIALOG_STATE{};
        lookup_dialogs.build_string = "T";
        LookupTableDialog d(&main);
        ctx.save(&d, d.windowTitle() + " - empty");
    }
    {
        lookup_dialogs = LOOKUP_DIALOG_STATE{};
        lookup_dialogs.build_string = "TA,RED,GREEN,BLUE,YELLOW,BLACK,WHITE,ORANGE,?Not a colour";
        LookupTableDialog d(&main);
        ctx.save(&d);
    }
    {
        // Scrolled to the end of a longer table: the end marker shows.
        lookup_dialogs = LOOKUP_DIALOG_STATE{};
        lookup_dialogs.build_string = "TP,10,12,14,16,18,20,22,24";
        LookupTableDialog d(&main);
        d.scroll_bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        ctx.save(&d, d.windowTitle() + " - scrolled");
    }
    {
        PROGRAM_STATE prog;
        lookup_dialogs = LOOKUP_DIALOG_STATE{};
        lookup_dialogs.build_string = "";
        LookupFileDialog d(prog, &main);
        ctx.save(&d, d.windowTitle() + " - new");
    }
    {
        PROGRAM_STATE prog;
        prog.program_header.bit_values = PROG_DISABLE_VIEW_LOOKUP;
        lookup_dialogs = LOOKUP_DIALOG_STATE{};
        lookup_dialogs.build_string = "FD5SAO,PARTS,3,1,2,1,3,?Part not on file";
        LookupFileDialog d(prog, &main);
        ctx.save(&d);
    }
}

} // namespace kovra
