#pragma once
// Leaving the field shown in the Field Definition dialog: Done, Cancel,
// Next and Previous with their questions, the field definition check, the
// storing, and the discarding of a field that Insert made and the user did
// not confirm.

#include "program/field_editor.h"

namespace kovra {

enum class FieldMove {
    stay,          // the dialog stays on the field (refused, or No to Cancel)
    closed_stored, // Done stored the field: result 1
    closed,        // closed without storing: result 0
    moved,         // another field is shown now (the view shows it)
};

FieldMove fielddef_done(FieldEditorView& view);
FieldMove fielddef_cancel(FieldEditorView& view);
FieldMove fielddef_next(FieldEditorView& view);
FieldMove fielddef_previous(FieldEditorView& view);

} // namespace kovra
