#include "program/global_data_check.h"

#include "platform/prompts.h"

namespace kovra {

int warn_incomplete_global_data_options(const GLOBAL_DATA_OPTIONS& o)
{
    int shown = 0;
    const bool compare = o.field_compare != 0;
    const bool increment = o.field_to_inc != 0;
    if (compare != increment || (compare && increment && o.amount_to_inc == 0)) {
        prompts().message_box("You must have a compare field\nand an increment field\nand an "
                              "increment amount\nfor this option to work.",
                              "Autoincrement Options", Icon::Exclamation, Buttons::Ok);
        ++shown;
    }
    const bool one = o.mult_field_1 != 0;
    const bool two = o.mult_field_2 != 0;
    const bool result = o.mult_field_result != 0;
    if ((one && (!two || !result)) || (two && (!one || !result)) || (result && !one && !two)) {
        prompts().message_box("All fields must have data\nfor this option to work.",
                              "Multiple Field Calculation Option", Icon::Exclamation, Buttons::Ok);
        ++shown;
    }
    return shown;
}

} // namespace kovra
