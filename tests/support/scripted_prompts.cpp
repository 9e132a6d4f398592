#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace kovra::test {

ScriptedPrompts::ScriptedPrompts() : previous_(&prompts())
{
    set_prompts(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    set_prompts(previous_);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answer(s) left unused";
    EXPECT_FALSE(open_) << "the progress window was left open";
}

Answer ScriptedPrompts::message_box(const std::string& text, const std::string& caption, Icon icon,
                                    Buttons buttons)
{
    boxes_.push_back({text, caption, icon, buttons});
    if (!answers_.empty()) {
        const Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    ADD_FAILURE() << "unscripted question: " << caption << ": " << text;
    return Answer::Cancel;
}

void ScriptedPrompts::progress_open(const std::string& caption, const std::string& label,
                                    long total)
{
    EXPECT_FALSE(open_) << "a second progress window was opened";
    open_ = true;
    progress_.push_back({ProgressEvent::Open, caption, label, total});
}

void ScriptedPrompts::progress_update(long position)
{
    EXPECT_TRUE(open_) << "progress moved without a window";
    progress_.push_back({ProgressEvent::Update, {}, {}, position});
}

void ScriptedPrompts::progress_close()
{
    open_ = false;
    progress_.push_back({ProgressEvent::Close, {}, {}, 0});
}

ScriptedFileDialogs::ScriptedFileDialogs() : previous_(&file_dialogs())
{
    set_file_dialogs(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    set_file_dialogs(previous_);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted file dialog(s) left unused";
}

std::optional<FileDialogAnswer> ScriptedFileDialogs::next(const FileDialogRequest& request,
                                                          bool save)
{
    requests_.push_back(request);
    was_save_.push_back(save);
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << request.title;
        return std::nullopt;
    }
    Scripted s = answers_.front();
    answers_.pop_front();
    if (!s.path)
        return std::nullopt;
    return FileDialogAnswer{*s.path, s.filter_index};
}

std::optional<FileDialogAnswer> ScriptedFileDialogs::open_file(const FileDialogRequest& request)
{
    return next(request, false);
}

std::optional<FileDialogAnswer> ScriptedFileDialogs::save_file(const FileDialogRequest& request)
{
    return next(request, true);
}

} // namespace kovra::test
