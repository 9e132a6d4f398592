#include "records/record_messages.h"

namespace kovra {

void report_out_of_memory()
{
    prompts().message_box("System out of memory!", "Memory Allocation", Icon::Exclamation,
                          Buttons::Ok);
}

void warn_user(const char* text, const char* caption)
{
    prompts().message_box(text, caption, Icon::Exclamation, Buttons::Ok);
}

} // namespace kovra
