#include "app/module_state.h"

#include "comm/comm_state.h"
#include "common/directories.h"
#include "common/shell_state.h"
#include "library/library_list.h"
#include "monitor/monitor_port.h"
#include "monitor/monitor_settings.h"
#include "program/field_editor.h"
#include "program/lookup/lookup_dialog_state.h"
#include "program/program_model.h"
#include "records/file_editor.h"
#include "records/record_file_state.h"
#include "records/record_import.h"
#include "records/record_store.h"
#include "setup/setup_model.h"

namespace kovra {

void reset_all_module_state()
{
    shell = SHELL_STATE{};
    directories = DIRECTORIES{};
    program = PROGRAM_STATE{};
    init_programming();
    field_editor = FIELD_EDITOR_STATE{};
    lookup_dialogs = LOOKUP_DIALOG_STATE{};
    setup = SETUP_OPTIONS{};
    reset_setups();
    reset_library_state();
    reset_file_editor_state();
    reset_record_store_state();
    reset_record_file_state();
    reset_record_import_state();
    reset_comm_state();
    reset_monitor_state();
    reset_monitor_port_hooks();
}

} // namespace kovra
