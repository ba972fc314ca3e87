// Runs an action when the scope is left, on every path:
//
//     scope_guard undo([&] { vxgeo_free_geometry(out); });
//     if (!fill(out)) return 0;
//     undo.dismiss();
#pragma once

#include <utility>

template <class Action>
class [[nodiscard]] scope_guard {
public:
    explicit scope_guard(Action action) : action_(std::move(action)) {}
    scope_guard(const scope_guard&) = delete;
    scope_guard& operator=(const scope_guard&) = delete;
    ~scope_guard() {
        if (armed_) action_();
    }

    void dismiss() { armed_ = false; }

private:
    Action action_;
    bool armed_ = true;
};
