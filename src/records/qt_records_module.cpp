#include "records/qt_records_module.h"

#include "common/commands.h"
#include "records/file_editor.h"
#include "records/file_editor_window.h"
#include "records/record_file_state.h"
#include "records/record_import.h"
#include "records/record_store.h"
#include "records/repeat_dialog.h"
#include "records/save_choice_dialog.h"
#include "records/translate_dialog.h"
#include "widgets/qt_gallery.h"

#include <QApplication>
#include <QLineEdit>

namespace kovra {

namespace {

void wait_cursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// A window holding records, as after opening a file.
void fill_editor(FileEditorWindow& w, const std::vector<std::string>& records, const char* name,
                 const char* program)
{
    for (const std::string& r : records)
        add_record_entry(r);
    file_editor.record_entry_total = record_entry_count();
    file_editor.data_exists = true;
    file_editor.repeat_enabled = true;
    record_file.sys_file_name = name;
    record_file.data_program_name = program;
    w.show_names();
    w.show_page();
}

std::vector<std::string> lookup_records()
{
    return {"10001 BOLT M6X20",    "10002 BOLT M6X30",    "10003 NUT M6",     "10004 WASHER M6",
            "10005 BOLT M8X25",    "10006 NUT M8",        "10007 WASHER M8",  "10008 SCREW 4X16",
            "10009 SCREW 4X25",    "10010 ANCHOR 6MM",    "10011 ANCHOR 8MM", "10012 HINGE 60MM",
            "10013 BRACKET 40X40", "10014 BRACKET 60X60", "10015 CHAIN 5MM"};
}

std::vector<std::string> data_records()
{
    return {"0001,10003,12,2026-12-01", "0002,10007,40,2026-12-01", "0003,10011,5,2026-12-02",
            "0004,10001,100,2026-12-02", "0005,10014,8,2026-12-03"};
}

void records_gallery(GalleryContext& ctx, QWidget& owner)
{
    {
        FileEditorWindow w(lookup_file_type, &owner);
        ctx.save(&w, "Lookup File Editor - empty");
    }
    {
        FileEditorWindow w(lookup_file_type, &owner);
        fill_editor(w, lookup_records(), "PARTS", "");
        ctx.save(&w, "Lookup File Editor - with records");

        RepeatDialog add(RepeatKind::add, &owner);
        add.data_box()->setText("NEW ITEM");
        ctx.save(&add, "Repetitive Field Insert - Rep. Add");
        RepeatDialog insert(RepeatKind::insert, &owner);
        insert.data_box()->setText("NEW ITEM");
        ctx.save(&insert, "Repetitive Field Insert - Rep. Insert");
        RepeatDialog remove(RepeatKind::remove, &owner);
        ctx.save(&remove, "Repetitive Field Delete");
    }
    {
        FileEditorWindow w(data_file_type, &owner);
        ctx.save(&w, "Data File Editor - empty");
    }
    {
        FileEditorWindow w(data_file_type, &owner);
        fill_editor(w, data_records(), "ORDERS1", "ORDERS");
        ctx.save(&w, "Data File Editor - with records");
    }
    reset_file_editor_state();
    reset_record_file_state();

    std::vector<FIELD_DESCRIPTOR> fields(4);
    const char* names[] = {"ITEM_NO", "DESCRIPT", "PRICE", "ON_HAND"};
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i].field_name = import_field_name(names[i]);
    fields[0].import_field = true;
    fields[1].import_field = true;
    IMPORT_SWITCHES switches;
    TranslateDialog t(fields, switches, &owner);
    ctx.save(&t);

    SaveChoiceDialog s(&owner);
    ctx.save(&s);
}

} // namespace

WindowModule records_window_module()
{
    WindowModule m;
    m.commands.push_back({cmd_lookup_file_editor,
                          [](CommandHost& h) { file_generation(lookup_file_type, h.window); }});
    m.commands.push_back(
        {cmd_data_file_editor, [](CommandHost& h) { file_generation(data_file_type, h.window); }});
    m.gallery = records_gallery;
    return m;
}

void use_records_dialogs()
{
    file_editor_hooks.translate = &EXTRACTDBASEPROC;
    file_editor_hooks.wait_cursor = &wait_cursor;
    record_file_hooks.choose_lookup_save_form = &choose_lookup_save_form_dialog;
}

} // namespace kovra
