#pragma once
// What a transfer shows and asks while it runs. The send/receive window
// implements it over its value fields and its action button; kovra-tool and
// tests use the headless one below. A transfer runs on the caller's thread
// and calls cancel_pressed between reads and writes, which is where a window
// lets its toolkit deliver pending events. An auto receive passes every call
// on through a view of its own (transfer_drivers.cpp): a call added here is
// to be passed on there too.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kovra {

// The labels of the value fields that transfers write.
inline const std::string label_filename = "Filename:";
inline const std::string label_filesize = "Filesize:";
inline const std::string label_blocks = "Blocks:";
inline const std::string label_blocks_sent = "Blocks Sent:";
inline const std::string label_bytes_sent = "Bytes Sent:";
inline const std::string label_errors = "Errors:";
inline const std::string label_status = "Status:";
inline const std::string label_block_count = "Block Count:";
inline const std::string label_byte_count = "Byte Count:";

class TransferView {
public:
    virtual ~TransferView() = default;
    // Shows text in the value field with this label; a label the current
    // layout does not have is ignored.
    virtual void show_value(const std::string& label, const std::string& text) = 0;
    // The action button's text ("Cancel" while a transfer runs, "Send" or
    // "Receive" after it).
    virtual void set_action_text(const std::string& text) = 0;
    // Lets the window handle what is pending; true when the user has just
    // asked to cancel.
    virtual bool cancel_pressed() { return false; }
    // A remark that the status text alone does not tell (the receiver did
    // not confirm the end, where an incomplete file was kept), shown
    // beside "Status:"; "" takes it away.
    virtual void show_note(const std::string& text) { (void)text; }
    // Auto receive: the line the receive log has just recorded for a
    // reception (without its line feed); shown also when the log itself
    // could not be written.
    virtual void show_log_line(const std::string& line) { (void)line; }
    // Auto receive: why the receive log cannot be kept. Told once in an
    // auto receive; the receptions go on.
    virtual void show_log_problem(const std::string& text) { (void)text; }
    // The "Phone Number" dialog of a dial, showing number: 1 on OK with
    // number holding what was typed (at most 29 characters), 0 on Cancel. A
    // view that cannot ask answers as Cancel.
    virtual int ask_phone_number(std::string& number)
    {
        (void)number;
        return 0;
    }
};

// Passes every call on to another view; a view that changes one call
// derives from it, so that a call added to TransferView reaches the window
// through it without more ado.
class ForwardingTransferView : public TransferView {
public:
    explicit ForwardingTransferView(TransferView& inner) : inner_(inner) {}
    void show_value(const std::string& label, const std::string& text) override
    {
        inner_.show_value(label, text);
    }
    void set_action_text(const std::string& text) override { inner_.set_action_text(text); }
    bool cancel_pressed() override { return inner_.cancel_pressed(); }
    void show_note(const std::string& text) override { inner_.show_note(text); }
    void show_log_line(const std::string& line) override { inner_.show_log_line(line); }
    void show_log_problem(const std::string& text) override { inner_.show_log_problem(text); }
    int ask_phone_number(std::string& number) override { return inner_.ask_phone_number(number); }

private:
    TransferView& inner_;
};

// Keeps the last text of every field and tells an observer of each change.
class HeadlessTransferView : public TransferView {
public:
    std::function<void(const std::string& label, const std::string& text)> on_value;
    std::function<bool()> on_cancel_poll; // true: cancel now
    std::function<int(std::string& number)> on_phone_number;

    void show_value(const std::string& label, const std::string& text) override
    {
        values_[label] = text;
        if (on_value)
            on_value(label, text);
    }
    void set_action_text(const std::string& text) override { action_ = text; }
    bool cancel_pressed() override { return on_cancel_poll && on_cancel_poll(); }
    void show_note(const std::string& text) override { note_ = text; }
    const std::string& note() const { return note_; }
    void show_log_line(const std::string& line) override { log_lines_.push_back(line); }
    void show_log_problem(const std::string& text) override { log_problems_.push_back(text); }
    const std::vector<std::string>& log_lines() const { return log_lines_; }
    const std::vector<std::string>& log_problems() const { return log_problems_; }
    int ask_phone_number(std::string& number) override
    {
        return on_phone_number ? on_phone_number(number) : 0;
    }

    std::string value(const std::string& label) const
    {
        const auto it = values_.find(label);
        return it == values_.end() ? std::string() : it->second;
    }
    const std::string& action_text() const { return action_; }

private:
    std::map<std::string, std::string> values_;
    std::string action_;
    std::string note_;
    std::vector<std::string> log_lines_;
    std::vector<std::string> log_problems_;
};

} // namespace kovra
