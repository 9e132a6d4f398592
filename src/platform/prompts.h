#pragma once
// Everything the core tells the user goes through this narrow layer: message
// boxes, the beep and the small progress window. The desktop program plugs in
// a Qt implementation, kovra-tool a console one, tests a scripted double.

#include <string>

namespace kovra {

enum class Icon { None, Information, Exclamation, Question, Stop };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// The numeric values follow the classic message-box answer codes so that
// results can be passed around as plain integers where that is convenient.
enum class Answer { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Answer message_box(const std::string& text, const std::string& caption, Icon icon,
                               Buttons buttons) = 0;
    virtual void beep() = 0;
    // The progress window: opened by the operation that does the work, moved
    // along by it and closed by it. Only one is open at a time.
    virtual void progress_open(const std::string& caption, const std::string& label,
                               long total) = 0;
    virtual void progress_update(long position) = 0;
    virtual void progress_close() = 0;
};

// The prompts in force. Until set_prompts is called nobody is there to ask:
// a message is written to standard error, and a question is an error,
// reported there and answered with its safe choice (safe_answer), never
// with a silent "Yes".
Prompts& prompts();
// Installs p (not owned); nullptr goes back to the default above.
void set_prompts(Prompts* p);

// The answer that changes nothing and loses nothing, for a question nobody
// can answer: No for Yes/No, Cancel where there is one, OK for a message.
Answer safe_answer(Buttons buttons);

// Writes every message to standard error with its line breaks, and answers
// every question with its safe choice, saying so; progress is not shown.
// Used by kovra-tool.
class ConsolePrompts : public Prompts {
public:
    Answer message_box(const std::string& text, const std::string& caption, Icon icon,
                       Buttons buttons) override;
    void beep() override {}
    void progress_open(const std::string&, const std::string&, long) override {}
    void progress_update(long) override {}
    void progress_close() override {}
};

// Shows nothing and answers every question with its safe choice, as the
// default does, but writes nothing either; it only counts what it was told.
// For runs over millions of inputs (the fuzz targets), where a refused input
// is the common case and its message would only fill the log.
class SilentPrompts : public Prompts {
public:
    Answer message_box(const std::string&, const std::string&, Icon, Buttons buttons) override
    {
        ++messages;
        if (buttons != Buttons::Ok)
            ++questions;
        return safe_answer(buttons);
    }
    void beep() override {}
    void progress_open(const std::string&, const std::string&, long) override {}
    void progress_update(long) override {}
    void progress_close() override {}
    long messages = 0;  // every message_box call
    long questions = 0; // those that asked something
};

// Closes the progress window on every way out of a scope.
class ProgressScope {
public:
    ProgressScope(const std::string& caption, const std::string& label, long total)
    {
        prompts().progress_open(caption, label, total);
    }
    ~ProgressScope() { prompts().progress_close(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void update(long position) { prompts().progress_update(position); }
};

} // namespace kovra
