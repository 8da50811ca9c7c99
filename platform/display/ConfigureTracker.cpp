/*
 * Classifies each configure the server reports against the queue of the program's own requests. A
 * second telling of the same rectangle by the other kind is Repeated. Otherwise a matching pending
 * request, together with every older one, counts as answered, and a report that matches none
 * answers the oldest request.
 */
#include "platform/display/ConfigureTracker.h"

#include <algorithm>

namespace {

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

void TConfigureTracker::Requested(const RECT& rect)
{
    pending_.push_back(rect);
}

TConfigureTracker::TConfigure TConfigureTracker::Configured(const RECT& rect, bool synthetic)
{
    // For example, a real notification of a rectangle followed by a synthetic one of the same
    // rectangle gives Repeated for the second.
    const bool repeated = pairOpen_ && synthetic != lastSynthetic_ && Same(rect, last_);
    last_ = rect;
    lastSynthetic_ = synthetic;
    pairOpen_ = !repeated; // a third telling is an answer of its own
    if (repeated)
        return {TKind::Repeated};
    const auto own = std::find_if(pending_.begin(), pending_.end(),
                                  [&](const RECT& asked) { return Same(asked, rect); });
    if (own != pending_.end()) {
        // Requests older than the match are dropped too, since the window manager answered them in
        // order before it.
        pending_.erase(pending_.begin(), own + 1);
        return {TKind::Own};
    }
    const bool answered = !pending_.empty();
    if (answered)
        pending_.pop_front();
    if (!pending_.empty())
        return {TKind::Later};
    // Insisted means the answer repeats the place last taken from somebody else.
    const bool insisted = answered && hasFollowed_ && Same(followed_, rect);
    followed_ = rect;
    hasFollowed_ = true;
    return {TKind::Other, insisted};
}
