#pragma once
// The rules a program must satisfy to fit the terminal: the field definition
// check run when the user leaves a field in the editor, and the refusals of
// the save. Each check stops at its first failing rule, so the order of the
// rules is part of the behaviour.

#include "platform/prompts.h"
#include "program/program_model.h"

#include <optional>
#include <string>
#include <vector>

namespace kovra {

// What the field definition editor shows when the user leaves a field:
// numbers as read from their boxes (an empty box reads as 0), the prompt and
// the input mask as typed (displayed notation, at most 80 characters each).
struct FIELD_EDITOR_VALUES {
    unsigned start_row = 0;
    unsigned end_row = 0;
    unsigned start_col = 0;
    unsigned end_col = 0;
    unsigned min_input = 0;
    unsigned max_input = 0;
    std::string prompt;     // as typed, displayed notation
    std::string input_mask; // as typed (the entry field makes it upper case)
    bool allow_calculation = false;
};

// The editor's values of a stored field: texts turned into displayed
// notation, "Allow Calculation" from bit_values2.
FIELD_EDITOR_VALUES editor_values_of(const FIELD_DEFINITION& field);

// One failing rule: its number in its table, message, caption and icon.
struct RULE_FAILURE {
    int rule = 0;
    std::string message;
    std::string caption;
    Icon icon = Icon::Stop;
};

// Every one of the fourteen field rules that fails, in rule order (the first
// is the one valid_fields shows).
std::vector<RULE_FAILURE> field_rule_failures(const FIELD_EDITOR_VALUES& values);

// The field definition check: true when all fourteen rules hold; otherwise
// shows the message of the first failing rule (stop icon, OK) and answers
// false.
bool valid_fields(const FIELD_EDITOR_VALUES& values);

// Letters other than 'F' and 'I' when the mask is empty or ends in 'F' or
// 'I'; otherwise 251 (the mask sets no limit).
int input_number_from_mask(const std::string& mask);
// Not empty and only 'A', 'D', 'F', 'I', 'N'.
bool valid_inputmask(const std::string& mask);
// Not empty and only 'D'.
bool check_for_decimal_inputmask(const std::string& mask);

// True when a field of the program overlaps an earlier field of its screen;
// field_number then holds that field's number (from 1).
bool overlapped_fields(int& field_number);

// The lookup data dump target check without its message: true when it holds.
bool lookup_data_dump_target_matches();
// The same check as the save runs it: shows its message ("Save File") and
// answers false when the target does not match.
bool CheckLookupDataDumpField();

// Save refusals 1 to 4 (before the encoding), the first that fails, without
// showing it. Refusal 4 has rule number 4 and the dump target message.
std::optional<RULE_FAILURE> save_refusal_before_encoding();
// Save refusals 5 and 6 (after the encoding), judged by its notes.
std::optional<RULE_FAILURE> save_refusal_after_encoding(const ENCODE_NOTES& notes);
// Every one of them that fails, in order (for the checker).
std::vector<RULE_FAILURE> all_save_refusals_before_encoding();
std::vector<RULE_FAILURE> all_save_refusals_after_encoding(const ENCODE_NOTES& notes);

// Texts of the save's messages that callers and tests name.
extern const char* const save_caption; // "Save File"
extern const char* const
    file_creation_error_text; // "Cannot Save Program File.\nFile Creation Error!"

} // namespace kovra
