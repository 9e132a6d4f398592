#pragma once
// Opening and saving the lookup or data file of the file editor: which kind
// of file was chosen (dBase, Kovra ASCII, lookup system file, library,
// older-model lookup, plain text) and the save in the form the user picks.
//
// Usage (the editor, after emptying the store with free_memchunks):
//   int n = read_edit_file(path, lookup_file_type);
//   if (n > 0) show the records; if (n == 0) "Invalid Lookup File!";
//   ...
//   int w = write_edit_file(path, lookup_file_type);   // -1: "Error Saving ..."

#include "records/record_import.h"

#include <string>

namespace kovra {

// Reads the file into the record list store. The number of records read;
// 0 when the file is not a valid file of the kind (the caller reports it);
// -1 when an error was already reported or the user cancelled. A dBase or
// text file goes through choose (the "Translate Database File" dialog);
// without it, through the hooks' default choice.
int read_edit_file(const std::string& file_name, int file_type, const TranslateChoice& choose);
int read_edit_file(const std::string& file_name, int file_type);

// The choice of fields and switches that the translate dialog starts from
// when no dialog is wired: every field, the dialog's switches.
TranslateChoice default_translate_choice();

// Writes the store to file_name: a data file in the Kovra ASCII form, a
// lookup file in the form chosen through choose_lookup_save_form. 1 when
// written; 0 when nothing was written (the file cannot be created, which is
// reported here, or the user cancelled the choice or the cutting of records
// that do not fit the form); -1 when a write fell short (the caller
// reports it). The file is replaced only after a complete, checked write.
int write_edit_file(const std::string& file_name, int file_type);

} // namespace kovra
