#include "platform/prompts.h"

#include <cstdio>

namespace kovra {

namespace {

class SilentPrompts : public Prompts {
public:
    Answer message_box(const std::string&, const std::string&, Icon, Buttons buttons) override
    {
        return default_answer(buttons);
    }
    void beep() override {}
    void progress_open(const std::string&, const std::string&, long) override {}
    void progress_update(long) override {}
    void progress_close() override {}
};

SilentPrompts silent_prompts;
Prompts* current_prompts = &silent_prompts;

} // namespace

Prompts& prompts()
{
    return *current_prompts;
}

void set_prompts(Prompts* p)
{
    current_prompts = p ? p : &silent_prompts;
}

Answer default_answer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    case Buttons::Ok:
    case Buttons::OkCancel:
        break;
    }
    return Answer::Ok;
}

Answer ConsolePrompts::message_box(const std::string& text, const std::string& caption, Icon,
                                   Buttons buttons)
{
    std::string shown = text;
    // Message texts use \r and \n as line breaks; a console line reads better
    // with a single newline between the parts.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\r') {
            shown.erase(i, 1);
            --i;
        }
    }
    if (caption.empty())
        std::fprintf(stderr, "%s\n", shown.c_str());
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), shown.c_str());
    return default_answer(buttons);
}

} // namespace kovra
