#pragma once
// Test doubles for the prompts and the file dialogs. Each records what was
// shown and answers from a queue; a test fails when it ends with an answer
// left unused or when a box appeared that nobody scripted.

#include "platform/file_dialogs.h"
#include "platform/prompts.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kovra::test {

struct ShownBox {
    std::string text;
    std::string caption;
    Icon icon;
    Buttons buttons;
};

struct ProgressEvent {
    enum Kind { Open, Update, Close } kind;
    std::string caption;
    std::string label;
    long value = 0; // total for Open, position for Update
};

class ScriptedPrompts : public Prompts {
public:
    // Installs itself; the destructor puts the previous prompts back and
    // checks that every scripted answer was used.
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // The next box is answered with a. Every box needs a scripted answer,
    // OK-only ones too.
    void answer(Answer a) { answers_.push_back(a); }

    const std::vector<ShownBox>& boxes() const { return boxes_; }
    const std::vector<ProgressEvent>& progress() const { return progress_; }
    int beeps() const { return beeps_; }
    void clear()
    {
        boxes_.clear();
        progress_.clear();
        beeps_ = 0;
    }
    bool progress_is_open() const { return open_; }

    Answer message_box(const std::string& text, const std::string& caption, Icon icon,
                       Buttons buttons) override;
    void beep() override { ++beeps_; }
    void progress_open(const std::string& caption, const std::string& label, long total) override;
    void progress_update(long position) override;
    void progress_close() override;

private:
    Prompts* previous_;
    std::deque<Answer> answers_;
    std::vector<ShownBox> boxes_;
    std::vector<ProgressEvent> progress_;
    int beeps_ = 0;
    bool open_ = false;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    // The next dialog answers with this path (nullopt: Cancel).
    void answer(std::optional<std::string> path, int filter_index = 0)
    {
        answers_.push_back({std::move(path), filter_index});
    }
    const std::vector<FileDialogRequest>& requests() const { return requests_; }
    const std::vector<bool>& was_save() const { return was_save_; }

    std::optional<FileDialogAnswer> open_file(const FileDialogRequest& request) override;
    std::optional<FileDialogAnswer> save_file(const FileDialogRequest& request) override;

private:
    std::optional<FileDialogAnswer> next(const FileDialogRequest& request, bool save);
    struct Scripted {
        std::optional<std::string> path;
        int filter_index;
    };
    FileDialogs* previous_;
    std::deque<Scripted> answers_;
    std::vector<FileDialogRequest> requests_;
    std::vector<bool> was_save_;
};

} // namespace kovra::test
