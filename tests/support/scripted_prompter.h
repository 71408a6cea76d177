#pragma once
// Answers message and confirmation boxes without a user: records every text shown and
// answers confirmations from a script (OK when the script runs out, unless told otherwise).
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace rindle::test {

class ScriptedPrompter : public platform::Prompter {
public:
    void message(const std::string& text) override {
        std::lock_guard lock(mutex_);
        shown_.push_back(text);
    }
    bool confirm(const std::string& text) override {
        std::lock_guard lock(mutex_);
        shown_.push_back(text);
        if (answers_.empty()) return defaultAnswer_;
        bool answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    void answerNext(bool ok) {
        std::lock_guard lock(mutex_);
        answers_.push_back(ok);
    }
    void setDefaultAnswer(bool ok) {
        std::lock_guard lock(mutex_);
        defaultAnswer_ = ok;
    }
    std::vector<std::string> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        shown_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> shown_;
    std::deque<bool> answers_;
    bool defaultAnswer_ = true;
};

}  // namespace rindle::test
