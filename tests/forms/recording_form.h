#pragma once

#include "core/names.h"
#include "forms/join_window_logic.h"
#include "forms/split_window_logic.h"
#include "forms/work_window_view.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlith::testing {

// A work window double: records in `events`, in order, what the logic and the procedure it runs
// ask of the window ("line: ...", "clear", "notice: ...", "prompt: ...", "help: ...", "close",
// "progress: ..." and the file-open dialog's settings as "dialog: <description>=<pattern>, ...,
// extension=..., must exist=yes|no, name=...", "question: ..."), and answers from a script: the
// file-open dialog with `chosen` (nothing: cancelled), failure prompts with `answers` (Cancel once
// they run out), questions with `yes_no` (No once they run out). The progress window records its
// figures and, after `serves_before_cancel` serves, gives the run up. The taskbar records its
// calls in `taskbar_calls` ("clear", "progress 250", "progress unknown", "paused", "failed",
// "announce: <summary> | <body>", "announce failed: ..."), with "question" where a notice, failure
// prompt or question was shown.
class RecordingWorkWindow : public WorkWindowView {
public:
    std::vector<std::string> taskbar_calls;
    std::vector<std::string> events;
    std::vector<std::string> lines; // the status log
    std::optional<std::string> chosen;
    std::deque<RetryChoice> answers;
    std::deque<bool> yes_no;
    std::vector<ProgressFigures> figures;
    int progress_windows = 0;
    int serves = 0;
    std::optional<int> serves_before_cancel;

    void clear_log() override {
        lines.clear();
        events.push_back("clear");
    }
    void append_line(const std::string& line) override {
        lines.push_back(line);
        events.push_back("line: " + line);
    }
    void notice(const std::string& text) override {
        events.push_back("notice: " + text);
        taskbar_calls.push_back("question");
    }
    RetryChoice failure_prompt(const std::string& message) override {
        events.push_back("prompt: " + message);
        taskbar_calls.push_back("question");
        const RetryChoice answer = answers.empty() ? RetryChoice::Cancel : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    bool question(const std::string& text) override {
        events.push_back("question: " + text);
        taskbar_calls.push_back("question");
        const bool yes = !yes_no.empty() && yes_no.front();
        if (!yes_no.empty())
            yes_no.pop_front();
        return yes;
    }
    std::optional<std::string> choose_file(const OpenDialogSettings& settings) override {
        std::string shown = "dialog: ";
        for (const FileType& type : settings.file_types)
            shown += type.description + "=" + type.pattern + ", ";
        shown += "extension=" + settings.default_extension +
                 ", must exist=" + (settings.file_must_exist ? "yes" : "no") + ", name=" + settings.file_name;
        events.push_back(shown);
        return chosen;
    }
    void open_help(const std::string& topic) override { events.push_back("help: " + topic); }
    void close() override { events.push_back("close"); }
    std::unique_ptr<ProgressView> open_progress(std::function<void()> cancel) override {
        ++progress_windows;
        return std::make_unique<RecordingProgress>(*this, std::move(cancel));
    }
    TaskbarView& taskbar() override { return taskbar_; }

private:
    class RecordingTaskbar final : public TaskbarView {
    public:
        explicit RecordingTaskbar(std::vector<std::string>& calls) : calls_(calls) {}
        void show_progress(std::optional<int> permille) override {
            calls_.push_back("progress " + (permille ? std::to_string(*permille) : std::string("unknown")));
        }
        void show_paused() override { calls_.push_back("paused"); }
        void show_failed() override { calls_.push_back("failed"); }
        void clear() override { calls_.push_back("clear"); }
        void announce_end(const RunEndNote& note) override {
            calls_.push_back(std::string(note.failed ? "announce failed: " : "announce: ") + note.summary + " | " +
                             note.body);
        }

    private:
        std::vector<std::string>& calls_;
    };

    class RecordingProgress final : public ProgressView {
    public:
        RecordingProgress(RecordingWorkWindow& window, std::function<void()> cancel)
            : window_(window), cancel_(std::move(cancel)) {}
        void show_figures(const ProgressFigures& figures) override {
            window_.figures.push_back(figures);
            window_.events.push_back("progress: " + figures.amounts);
        }
        void serve() override {
            if (++window_.serves == window_.serves_before_cancel)
                cancel_();
        }

    private:
        RecordingWorkWindow& window_;
        std::function<void()> cancel_;
    };

    RecordingTaskbar taskbar_{taskbar_calls};
};

inline const char* field_name(SplitField field) {
    switch (field) {
    case SplitField::Input_filename:
        return "Input_filename";
    case SplitField::Output_filename:
        return "Output_filename";
    case SplitField::How_many_blocks:
        break;
    }
    return "How_many_blocks";
}

inline const char* field_name(JoinField field) {
    switch (field) {
    case JoinField::Part1filename:
        return "Part1filename";
    case JoinField::output_filename:
        return "output_filename";
    case JoinField::extension:
        break;
    }
    return "extension";
}

// A window double with edit fields named by `Field`, starting with `texts`; a text set by the
// logic is recorded among the events as "set <field>: <text>".
template <class Field> class RecordingForm final : public FieldsView<Field>, public RecordingWorkWindow {
public:
    std::map<Field, std::string> texts;

    explicit RecordingForm(std::map<Field, std::string> initial) : texts(std::move(initial)) {}

    std::string text(Field field) const override { return texts.at(field); }
    void set_text(Field field, const std::string& text) override {
        texts[field] = text;
        events.push_back(std::string("set ") + field_name(field) + ": " + text);
    }
};

// The native form of a name written with "/" between folders.
inline std::string native_name(std::string name) {
    if (kNativePathStyle == PathStyle::Windows)
        std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

} // namespace vorlith::testing
