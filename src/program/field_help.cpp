#include "program/field_help.h"

namespace kovra {

namespace {

const char* const yes_no = "Yes\rNo";

std::string two_parts(const char* first, const char* second)
{
    return std::string(first) + "\r\r" + second;
}

} // namespace

std::string field_help_text(FieldControl control, bool input_type_is_stamp)
{
    switch (control) {
    case FieldControl::header_input:
        return two_parts("Is This a\rHeader Input?", yes_no);
    case FieldControl::new_screen:
        return two_parts("Display on\rNew Screen?", yes_no);
    case FieldControl::require_input:
        return two_parts("Is Input\rRequired?", yes_no);
    case FieldControl::auto_advance:
        return two_parts("Auto Advance\rWhen Input Full?", yes_no);
    case FieldControl::shift_upper_case:
        return two_parts("Shift Input\rto Upper Case?", yes_no);
    case FieldControl::allow_duplicates:
        return two_parts("Allow Duplicate\rInputs?", yes_no);
    case FieldControl::enable_transmit:
        return two_parts("Enable Input\rTransmit?", yes_no);
    case FieldControl::allow_calculation:
        return two_parts("Do Calculation\rif Math Operator is\rentered in data", yes_no);
    case FieldControl::transmit_total:
        return two_parts("Keep a running total of this field\rand transmit the total at the\rend "
                         "of the data",
                         yes_no);
    case FieldControl::start_row:
        return "Starting Row for\rInput Display";
    case FieldControl::end_row:
        return "Ending Row for\rInput Display";
    case FieldControl::start_col:
        return "Starting Column\rfor Input Display";
    case FieldControl::end_col:
        return "Ending Column for\rInput Display";
    case FieldControl::input_max:
        return "Maximum\rInput Size";
    case FieldControl::input_min:
        return "Minimum\rInput Size";
    case FieldControl::input_type:
        return two_parts("Select Input\rType", "Data\rStamp\rYes/No\rExhibit\rNo Edit");
    case FieldControl::input_source:
        return two_parts("Select Field\rInput Source", "Keyboard\rBar Code\rSerial\rLookup File");
    case FieldControl::output_format:
        return two_parts("Select Output\rTransmission\rFormat",
                         "Variable\rLeft Justify\rRight Justify");
    case FieldControl::barcode_append:
        return two_parts("Allow Bar Code\rAppend?", yes_no);
    case FieldControl::barcode_auto_advance:
        return two_parts("Auto Advance On\rBar Code Scan?", yes_no);
    case FieldControl::barcode_types:
        return two_parts("Select Allowed\rBar Code Types",
                         "Code 39\rUPC-A\rUPC-E\rEAN-13\rEAN-8\rInt 2 of 5\rCodabar\rCode "
                         "128\rCode 93\rMSI/Plessey\rCode 11");
    case FieldControl::prompt:
        if (input_type_is_stamp)
            return two_parts("Stamp Commands:\r ", "M - Month\rD - Day of Month\rY - Year\rH - "
                                                   "Hour\rI - Minute\rS - Second\rW - Day of Week");
        return "Enter Prompt\rInformation";
    case FieldControl::display_pattern:
        return "Enter Input\rDisplay Pattern";
    case FieldControl::input_mask:
        return two_parts("Valid Mask\rCharacters\rAre:",
                         "A - Alphanumeric\rN - Numeric\rD - Decimal\rF - Fixed\rI - Include");
    case FieldControl::default_data:
        return two_parts("Enter Default\rInput Data",
                         "Sequence of\rcharacters that\rappears as the\rdefault value. "
                         "By\rspecifying @ as\rthe input data the\rKovra defaults to\rthe data "
                         "that is\rin the input's\rprevious record.");
    case FieldControl::lookup:
    case FieldControl::define:
        return two_parts("Lookup Table/File\rDefinition",
                         "Lookup data limits\rthe contents of\rthe input during\rentry. A "
                         "lookup\rtable can be\rdirectly entered\rin this field or a\rlookup "
                         "filename\rand it's options\rmay be declared.");
    case FieldControl::prefix:
        return "Enter Input\rPrefix for\rTransmission";
    case FieldControl::prefix_delay:
        return "Enter Delay\rTime After\rPrefix Transmit";
    case FieldControl::suffix:
        return "Enter Input\rSuffix for\rTransmission";
    case FieldControl::suffix_delay:
        return "Enter Delay\rTime After\rSuffix Transmit";
    case FieldControl::next:
        return "Goto Next\rInput Definition";
    case FieldControl::previous:
        return "Goto Previous\rInput Definition";
    case FieldControl::cancel:
        return "Exit Without\rSaving\rField Definition";
    case FieldControl::done:
        return "Exit and Save\rField Definition";
    }
    return std::string();
}

} // namespace kovra
