// Scope guards: an action that runs when a scope ends, however it ends, so
// that a restore is written once instead of on the normal path and again in a
// catch block. An action that throws on the normal path throws on; one that
// throws while another error unwinds the scope is dropped, as that error is
// the one to report.
#pragma once

#include <exception>
#include <utility>

namespace detail {

template <typename Action>
class TScopeExit {
public:
    explicit TScopeExit(Action action) : action_(std::move(action)) {}
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

    ~TScopeExit() noexcept(false)
    {
        if (!armed_)
            return;
        if (std::uncaught_exceptions() == unwinding_) {
            action_();
            return;
        }
        try {
            action_();
        } catch (...) {
        }
    }

protected:
    void Disarm() { armed_ = false; }

private:
    Action action_;
    int unwinding_ = std::uncaught_exceptions();
    bool armed_ = true;
};

} // namespace detail

// Runs the action at the end of the scope.
template <typename Action>
class ScopeGuard final : public detail::TScopeExit<Action> {
public:
    explicit ScopeGuard(Action action) : detail::TScopeExit<Action>(std::move(action)) {}
};

// Runs the action at the end of the scope unless dismissed first: the undo of
// work that is dismissed once the work is done.
template <typename Action>
class DismissableScopeGuard final : public detail::TScopeExit<Action> {
public:
    explicit DismissableScopeGuard(Action action) : detail::TScopeExit<Action>(std::move(action)) {}
    void Dismiss() { this->Disarm(); }
};
