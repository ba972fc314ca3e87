// What the library prints.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>

#include "runtime/fail.hpp"

// Standard output during the action.
template <class Action>
std::string captured_output(Action action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// The codes reported during the action, in order and separated by blanks: "UVX_1 UVX_0".
template <class Action>
std::string reported_codes(Action action) {
    std::istringstream lines(captured_output(action));
    std::string codes;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\", line ") == std::string::npos) continue;
        codes += (codes.empty() ? "" : " ") + line.substr(line.rfind(": ") + 2);
    }
    return codes;
}

// The host's error callback for as long as it lives, which counts the reports of every thread outside an engine run.
class counting_host {
public:
    counting_host() { gx_fail_set_mxerr(&callback_); }
    counting_host(const counting_host&) = delete;
    counting_host& operator=(const counting_host&) = delete;
    ~counting_host() { gx_fail_set_mxerr(nullptr); }

    // The number of reports that reach the host during the action, whose output is dropped.
    template <class Action>
    int reports_during(Action action) {
        const int before = count_;
        captured_output(action);
        return count_ - before;
    }

private:
    static int count_number(int32_t*, void* counter) {
        ++*static_cast<std::atomic<int>*>(counter);
        return 1;
    }

    std::atomic<int> count_ = 0;
    gx_te_callback callback_ = make_callback(count_number, &count_);
};
