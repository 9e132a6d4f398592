#include "widgets/document_flow.h"

#include "common/app_name.h"
#include "platform/prompts.h"

#include <utility>

namespace kovra {

DocumentFlow::DocumentFlow(DocumentActions actions) : actions_(std::move(actions)) {}

bool DocumentFlow::keep_changes()
{
    if (!actions_.is_changed())
        return true;
    const Answer a =
        prompts().message_box("Save File Changes?", appName, Icon::Question, Buttons::YesNoCancel);
    if (a == Answer::Yes)
        return actions_.save();
    return a == Answer::No;
}

bool DocumentFlow::new_document()
{
    return keep_changes() && actions_.clear();
}

bool DocumentFlow::open_document()
{
    return keep_changes() && actions_.load();
}

bool DocumentFlow::save_document()
{
    return actions_.save();
}

bool DocumentFlow::exit_document()
{
    return keep_changes();
}

} // namespace kovra
