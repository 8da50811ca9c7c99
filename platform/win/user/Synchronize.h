// Running work on the window thread from another thread.
#pragma once

#include <functional>

// Runs `work` on the window thread and returns when it has run; an exception
// it throws is rethrown here. On the window thread itself it simply runs.
void Synchronize(const std::function<void()>& work);

namespace detail {

// Runs the work other threads handed over (window thread); true when any ran.
bool RunSynchronizedWork();

} // namespace detail
