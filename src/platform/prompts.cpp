#include "platform/prompts.h"

#include <cstdio>

namespace kovra {

namespace {

const char* answer_name(Answer a)
{
    switch (a) {
    case Answer::Ok:
        return "OK";
    case Answer::Cancel:
        return "Cancel";
    case Answer::Retry:
        return "Retry";
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    }
    return "?";
}

// Message texts use \r\n, \r or \n for line breaks; a console shows each
// break as one newline.
std::string console_text(const std::string& text, const std::string& caption)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            shown += '\n';
        } else {
            shown += text[i];
        }
    }
    return caption.empty() ? shown : caption + ": " + shown;
}

class UnattendedPrompts : public Prompts {
public:
    Answer message_box(const std::string& text, const std::string& caption, Icon,
                       Buttons buttons) override
    {
        const Answer a = safe_answer(buttons);
        if (buttons == Buttons::Ok)
            std::fprintf(stderr, "%s\n", console_text(text, caption).c_str());
        else
            std::fprintf(stderr, "error: a question with nobody to answer it (taken as %s): %s\n",
                         answer_name(a), console_text(text, caption).c_str());
        return a;
    }
    void beep() override {}
    void progress_open(const std::string&, const std::string&, long) override {}
    void progress_update(long) override {}
    void progress_close() override {}
};

UnattendedPrompts unattended_prompts;
Prompts* current_prompts = &unattended_prompts;

} // namespace

Prompts& prompts()
{
    return *current_prompts;
}

void set_prompts(Prompts* p)
{
    current_prompts = p ? p : &unattended_prompts;
}

Answer safe_answer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::YesNoCancel:
    case Buttons::OkCancel:
    case Buttons::RetryCancel:
        return Answer::Cancel;
    case Buttons::Ok:
        break;
    }
    return Answer::Ok;
}

Answer ConsolePrompts::message_box(const std::string& text, const std::string& caption, Icon,
                                   Buttons buttons)
{
    const Answer a = safe_answer(buttons);
    std::string line = console_text(text, caption);
    if (buttons != Buttons::Ok)
        line += std::string(" [answered ") + answer_name(a) + ": nobody to ask here]";
    std::fprintf(stderr, "%s\n", line.c_str());
    return a;
}

} // namespace kovra
